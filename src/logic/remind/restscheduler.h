#pragma once

#include "logic/remind/activitywatch.h"
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "logic/remind/wakegaps.h"
#include "logic/tray/traytip.h"

#include <QDateTime>
#include <QString>

struct AppState;
class Clock;
class Rwini;
struct UserActivity;

// What one wake asks of the windows, in this order.
struct RestBeat
{
    bool pauseEnded = false; // the pause ran out: the tray menu offers to pause again
    QString trayTip;             // the tip as it is now (the caller writes it when it changed)
    bool remind = false;         // draw the user's attention to a rest
    bool closeMicroRest = false; // the prompt on the screen goes (a reminder won)
    bool showMicroRest = false;  // the micro-rest prompt comes
    int deferredByCall = 0;      // rests that began to wait for a call's end
    WaitReason reminderWaits = WaitReason::None; // why the due reminder waits, None when none does
};

// Where rests are scheduled: the reminder, the micro-rest and the pause.
// It asks the desktop about the user as the nearer of the two falls due,
// runs both clocks by the time that passed between two wakes (WakeGaps: a
// suspend or a clock set forward is time away, never work), names the next
// moment anything is due so the program sleeps until then, and holds the rule that never two rests come at once: a
// reminder that came wins, and the micro-rest due with it is dropped; the
// reminder pop-up still open is a rest offered already; while the prompt is
// on the screen, work is counted again from its end. A chart run, a
// reminder and a prompt each start both counts again where they apply.
class RestScheduler
{
public:
    // state: the user's choices and the open settings, read at each tick;
    // the pause is kept in state.PausedUntil and stored in ini.
    RestScheduler(AppState &state, Rwini &ini, const Clock &clock, UserActivity *activity);

    // The program's start: the first reminder, and a pause chosen before
    // the program ended, which holds on.
    void start(const QDateTime &now, bool startedBySystem);
    // A wake at the clock's now (any moment: one a second, or only those
    // nextWake() names, give the same decisions at the same seconds).
    // reminderPopupOpen: the reminder pop-up is still on the screen.
    RestBeat tick(bool reminderPopupOpen);
    // The monotonic moment (Clock::monotonicMs) of the next wake: a rest
    // falling due, a question to the desktop, the pause's end, a second while
    // the reminder pop-up is open; a minute at most, so that a clock set by
    // hand, a resume and the lock are seen, unless the system tells of the
    // first two (setClockChangesTold) and the desktop of the lock: then an
    // hour at most.
    qint64 nextWake(bool reminderPopupOpen) const;
    static constexpr qint64 LongestSleepMs = 60 * 1000;
    static constexpr qint64 LongestToldSleepMs = 3600 * 1000;
    // The system wakes the program when the clock is set or the machine
    // resumes.
    void setClockChangesTold(bool told) { m_clockChangesTold = told; }
    // The program will wake at that moment (none: the rests are stopped); a
    // wake much later than that was a sleep.
    void expectWake(std::optional<qint64> monotonicMs);

    // A chart run starts (true when the micro-rest prompt was on the screen
    // and is to close), and has ended.
    bool chartStarted(const QDateTime &now);
    void chartEnded(const QDateTime &now);
    // The micro-rest prompt ended by itself or by the user; false when none
    // was shown.
    bool microRestEnded();
    // The micro-rest shown could not reach the user (its notification
    // failed or was never answered): it is not counted, and falls due again
    // UnseenRetrySeconds of work later. False when none was shown.
    bool microRestUnseen();
    static constexpr qint64 UnseenRetrySeconds = 60;
    // The prompt is to close at the program's end; true when it was shown.
    bool closeMicroRest();
    bool microRestShown() const { return m_microShown; }

    // The pop-up's 稍后提醒: again in ten minutes.
    void snooze(const QDateTime &now);
    // The reminder that was coming comes the seconds given later.
    void postpone(const QDateTime &now, qint64 seconds);
    // The user chose another interval between reminders; called before the
    // state holds it.
    void intervalChanged(qint32 hours, const QDateTime &now);
    // The tray menu's pause until then; an invalid moment resumes. The end
    // is stored, so the pause holds across a restart.
    void setPause(const QDateTime &until);
    bool paused() const;

    const RemindClock &reminder() const { return m_remind; }
    const MicroRestClock &microRest() const { return m_micro; }

private:
    // Whether a rest due now may only wait on a pause or the open settings,
    // which end by themselves or by an event: the desktop need not be asked.
    bool onlyHeld(const QDateTime &now) const;
    // The time up to now is counted (without a decision) before an event
    // changes a clock.
    void catchUp();

    AppState &m_state;
    Rwini &m_ini;
    const Clock &m_clock;
    WakeGaps m_gaps;
    ActivityWatch m_watch;
    bool m_clockChangesTold = false;
    RemindClock m_remind;
    MicroRestClock m_micro;
    ReminderTipWriter m_tip;
    bool m_microShown = false;
    bool m_waitsForReturn = false; // every due rest waited for the user's return at the last wake
    qint64 m_asleepUntold = 0; // time asleep found by a catch-up, for the next wake
    QDateTime m_tipNext;       // the reminder's time the tray tip names
    QDateTime m_tipPausedUntil; // and the pause's end it names
    // Whether each clock's rest waited for a call at the last tick: a rest
    // put off is counted once, when it begins to wait.
    bool m_reminderInCall = false;
    bool m_microInCall = false;
};
