#include "restscheduler.h"

#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/settings.h"

RestScheduler::RestScheduler(AppState &state, Rwini &ini, UserActivity *activity)
    : m_state(state)
    , m_ini(ini)
    , m_watch(activity)
    , m_remind(state)
    , m_micro(state)
{}

void RestScheduler::start(const QDateTime &now, bool startedBySystem)
{
    m_remind.armAtStart(now, startedBySystem);
    m_state.PausedUntil = StoredPauseEnd(DateText::ParseDateTime(Settings::Peek(m_ini, Settings::PauseUntil)), now);
}

RestBeat RestScheduler::tick(const QDateTime &now, bool reminderPopupOpen)
{
    RestBeat beat;
    if (m_state.PausedUntil.isValid() && !PauseHolds(m_state.PausedUntil, now)) {
        setPause(QDateTime()); // over by itself
        beat.pauseEnded = true;
    }
    RemindSituation seen;
    // The desktop is asked as the nearer of the two falls due.
    m_watch.observe(now, std::min(m_remind.secondsToDue(), m_micro.secondsToDue()), RemindRulesOf(m_state), seen);
    seen.now = now;

    // The tip names the time the reminder had before this tick: a new time
    // shows one tick late.
    const QDateTime nextBefore = m_remind.next();
    const RemindDecision reminder = m_remind.tick(seen);
    beat.trayTip = m_tip.tipFor(nextBefore, reminder, m_state.PausedUntil, now);
    beat.remind = reminder.action == RemindAction::Show;
    const auto waitsForCall = [](const RemindDecision &d) {
        return d.action == RemindAction::Wait && d.reason == WaitReason::InCall;
    };
    if (waitsForCall(reminder) && !m_reminderInCall)
        ++beat.deferredByCall;
    m_reminderInCall = waitsForCall(reminder);

    if (beat.remind || reminderPopupOpen) {
        beat.closeMicroRest = closeMicroRest();
        m_micro.startAgain();
    } else if (m_microShown) {
        m_micro.startAgain();
    } else {
        const RemindDecision micro = m_micro.tick(seen);
        if (waitsForCall(micro) && !m_microInCall)
            ++beat.deferredByCall;
        m_microInCall = waitsForCall(micro);
        if (micro.action == RemindAction::Show) {
            m_micro.startAgain();
            m_microShown = true;
            beat.showMicroRest = true;
        }
    }
    return beat;
}

bool RestScheduler::chartStarted(const QDateTime &now)
{
    const bool close = closeMicroRest();
    m_remind.startAgain(now);
    m_micro.startAgain();
    return close;
}

void RestScheduler::chartEnded(const QDateTime &now)
{
    m_remind.startAgain(now);
}

bool RestScheduler::microRestEnded()
{
    if (!m_microShown)
        return false;
    m_microShown = false;
    m_micro.startAgain();
    return true;
}

bool RestScheduler::closeMicroRest()
{
    return std::exchange(m_microShown, false);
}

void RestScheduler::snooze(const QDateTime &now)
{
    m_remind.snooze(now);
}

void RestScheduler::intervalChanged(qint32 hours, const QDateTime &now)
{
    m_remind.intervalChanged(hours, now);
}

void RestScheduler::setPause(const QDateTime &until)
{
    m_state.PausedUntil = until;
    if (until.isValid())
        Settings::WriteDateTime(m_ini, Settings::PauseUntil, until);
    else
        Settings::Write(m_ini, Settings::PauseUntil, QString::fromLatin1(Settings::PauseUntil.installed));
}

bool RestScheduler::paused() const
{
    return m_state.PausedUntil.isValid();
}
