#pragma once

#include "logic/remind/activitywatch.h"
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "logic/tray/traytip.h"

#include <QDateTime>
#include <QString>

struct AppState;
class Clock;
class Rwini;
struct UserActivity;

// What one heartbeat asks of the windows, in this order.
struct RestBeat
{
    bool pauseEnded = false; // the pause ran out: the tray menu offers to pause again
    QString trayTip;
    bool remind = false;         // draw the user's attention to a rest
    bool closeMicroRest = false; // the prompt on the screen goes (a reminder won)
    bool showMicroRest = false;  // the micro-rest prompt comes
    int deferredByCall = 0;      // rests that began to wait for a call's end
};

// Where rests are scheduled: the reminder, the micro-rest and the pause.
// It asks the desktop about the user as the nearer of the two falls due,
// runs both clocks, and holds the rule that never two rests come at once: a
// reminder that came wins, and the micro-rest due with it is dropped; the
// reminder pop-up still open is a rest offered already; while the prompt is
// on the screen, work is counted again from its end. A chart run, a
// reminder and a prompt each start both counts again where they apply.
class RestScheduler
{
public:
    // state: the user's choices and the open settings, read at each tick;
    // the pause is kept in state.PausedUntil and stored in ini.
    RestScheduler(AppState &state, Rwini &ini, UserActivity *activity);

    // The program's start: the first reminder, and a pause chosen before
    // the program ended, which holds on.
    void start(const QDateTime &now, bool startedBySystem);
    // One second of the heartbeat. reminderPopupOpen: the reminder pop-up
    // is still on the screen.
    RestBeat tick(const QDateTime &now, bool reminderPopupOpen);
    // The heartbeat stopped for a chart run and goes on: the gap was no sleep.
    void heartbeatResumed() { m_watch.heartbeatResumed(); }

    // A chart run starts (true when the micro-rest prompt was on the screen
    // and is to close), and has ended.
    bool chartStarted(const QDateTime &now);
    void chartEnded(const QDateTime &now);
    // The micro-rest prompt ended by itself or by the user; false when none
    // was shown.
    bool microRestEnded();
    // The prompt is to close at the program's end; true when it was shown.
    bool closeMicroRest();
    bool microRestShown() const { return m_microShown; }

    // The pop-up's 稍后提醒: again in ten minutes.
    void snooze(const QDateTime &now);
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
    AppState &m_state;
    Rwini &m_ini;
    ActivityWatch m_watch;
    RemindClock m_remind;
    MicroRestClock m_micro;
    ReminderTipWriter m_tip;
    bool m_microShown = false;
    // Whether each clock's rest waited for a call at the last tick: a rest
    // put off is counted once, when it begins to wait.
    bool m_reminderInCall = false;
    bool m_microInCall = false;
};
