#pragma once

#include "logic/remind/reminddecision.h"

#include <QString>

struct AppState;
class Clock;

// What the reminder clock acts on; the main window implements it.
class ReminderTarget
{
public:
    virtual ~ReminderTarget() = default;
    // The main window is on screen, minimized included. A window that was
    // hidden while minimized is not on screen.
    virtual bool mainWindowShown() = 0;
    // Restore and activate the main window, focus comStart, put the program
    // back on the taskbar.
    virtual void bringMainWindowForward() = 0;
    // Create the pop-up if there is none (its placement and countdown start
    // then), otherwise keep the one there with its countdown running on; show
    // and activate it, focus ComCancel, take the program off the taskbar.
    virtual void showReminderPopup() = 0;
    virtual void setTrayTip(const QString &text) = 0;
    // Load the feed from the local files and show it on the panel.
    virtual void reloadLocalFeed() = 0;
};

// The text for the tray tooltip naming the next reminder's time
// ("Quellmor电脑版 - 下次提醒：14:05"); the bare product name when the stored
// time does not read back.
QString RemindTipText(const QString &nextRemindTime);

// The interval in seconds. Hand-edited settings may hold 0 or less; those
// count as one hour, so a reminder never falls due on every tick.
qint64 RemindIntervalSeconds(qint32 remindHours);

// Start-up values of the reminder count and the next reminder's time. A start
// with the system brings the first reminder one hour after the launch,
// whatever the interval.
void ArmReminderAtStart(AppState &state, const Clock &clock, bool startedBySystem);

// The user's choices for the reminders' decision.
RemindRules RemindRulesOf(const AppState &state);

// One second more on a clock's count of work (elapsed, which stops short of
// wrapping), and the decision for it: due once the count has passed the
// interval, under the pause, the open settings and the user's choices of
// the state. The reminder clock and the micro-rest clock both count so.
RemindDecision CountAndDecide(qint32 &elapsed, qint64 interval, RemindSituation seen, const AppState &state);

// The main window's one-second reminder clock. Each tick counts a second,
// refreshes the tray tip and, once the count has passed the interval, draws
// the user's attention and starts over, unless the decision (DecideReminder)
// says to wait, or to start again because the user is resting.
class RemindClock
{
public:
    static constexpr qint64 SnoozeSeconds = 600;

    RemindClock(AppState &state, const Clock &clock, ReminderTarget &target);

    // A tick with nothing known of the user: the count of old, with the
    // pause and the settings dialog holding a due reminder back.
    void tick();
    // A tick with the user's part of the situation (idle, absence, full
    // screen, do-not-disturb) filled in; the rest is the clock's own.
    RemindDecision tick(RemindSituation seen);

    // Seconds before the reminder falls due, counting the next tick; 0 or
    // less when the next tick finds it due.
    qint64 secondsToDue() const;
    // The count from zero, the next reminder an interval away.
    void startAgain();
    // The reminder again in SnoozeSeconds.
    void snooze();

private:
    // The tray tip for this tick; the usual one, which names the next
    // reminder's time, is made again only when that time changes.
    QString tipFor(const RemindDecision &decision, const QDateTime &now);

    AppState &m_state;
    const Clock &m_clock;
    ReminderTarget &m_target;
    QString m_tipNext;
    QString m_tipText;
};
