#include "restscheduler.h"

#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/settings.h"

RestScheduler::RestScheduler(AppState &state, Rwini &ini, const Clock &clock, UserActivity *activity)
    : m_state(state)
    , m_ini(ini)
    , m_clock(clock)
    , m_watch(activity)
    , m_remind(state)
    , m_micro(state)
{}

void RestScheduler::start(const QDateTime &now, bool startedBySystem)
{
    m_remind.armAtStart(now, startedBySystem);
    m_watch.start();
    m_gaps.restart(now, m_clock.monotonicMs());
    m_state.PausedUntil = StoredPauseEnd(DateText::ParseDateTime(Settings::Peek(m_ini, Settings::PauseUntil)), now);
}

bool RestScheduler::onlyHeld(const QDateTime &now) const
{
    return PauseHolds(m_state.PausedUntil, now) || m_state.ConfigOpen;
}

RestBeat RestScheduler::tick(bool reminderPopupOpen)
{
    const QDateTime now = m_clock.now();
    WakeGaps::Gap gap = m_gaps.wake(now, m_clock.monotonicMs());
    gap.asleepSeconds += std::exchange(m_asleepUntold, 0);
    RestBeat beat;
    if (m_state.PausedUntil.isValid() && !PauseHolds(m_state.PausedUntil, now)) {
        setPause(QDateTime()); // over by itself
        beat.pauseEnded = true;
    }
    RemindSituation seen;
    // The desktop is asked as the nearer of the two falls due, counting the
    // seconds this wake adds; a rest held only by the pause or the open
    // settings needs none of its answers about windows or the user's return.
    const qint64 toDue = std::min(m_remind.secondsToDue(), m_micro.secondsToDue()) - gap.ranSeconds + 1;
    m_watch.observe(now, onlyHeld(now) ? std::max<qint64>(toDue, ActivityWatch::WindowReadLead + 1) : toDue,
                    RemindRulesOf(m_state), seen, gap.asleepSeconds);
    seen.now = now;

    // The tip names the time the reminder had before this tick: a new time
    // shows one tick late.
    const QDateTime nextBefore = m_remind.next();
    m_tipNext = nextBefore;
    m_tipPausedUntil = m_state.PausedUntil;
    const RemindDecision reminder = m_remind.tick(seen, gap.ranSeconds);
    beat.trayTip = m_tip.tipFor(nextBefore, reminder, m_state.PausedUntil, now);
    beat.remind = reminder.action == RemindAction::Show;
    if (reminder.action == RemindAction::Wait)
        beat.reminderWaits = reminder.reason;
    const auto waitsForCall = [](const RemindDecision &d) {
        return d.action == RemindAction::Wait && d.reason == WaitReason::InCall;
    };
    if (waitsForCall(reminder) && !m_reminderInCall)
        ++beat.deferredByCall;
    m_reminderInCall = waitsForCall(reminder);
    const auto waitsForReturn = [](const RemindDecision &d) {
        return d.action == RemindAction::Wait && d.reason == WaitReason::Away;
    };
    m_waitsForReturn = waitsForReturn(reminder);

    if (beat.remind || reminderPopupOpen) {
        beat.closeMicroRest = closeMicroRest();
        m_micro.startAgain();
    } else if (m_microShown) {
        m_micro.startAgain();
    } else {
        const RemindDecision micro = m_micro.tick(seen, gap.ranSeconds);
        if (waitsForCall(micro) && !m_microInCall)
            ++beat.deferredByCall;
        m_microInCall = waitsForCall(micro);
        if (micro.action == RemindAction::Wait)
            m_waitsForReturn = waitsForReturn(micro) && (m_waitsForReturn || reminder.action != RemindAction::Wait);
        if (micro.action == RemindAction::Show) {
            m_micro.startAgain();
            m_microShown = true;
            beat.showMicroRest = true;
        }
    }
    return beat;
}

qint64 RestScheduler::nextWake(bool reminderPopupOpen) const
{
    const QDateTime now = m_clock.now();
    const qint64 monotonic = m_clock.monotonicMs();
    qint64 next = monotonic + (m_clockChangesTold && m_watch.lockTold() ? LongestToldSleepMs : LongestSleepMs);
    const auto sooner = [&next, monotonic](qint64 t) { next = std::min(next, std::max(t, monotonic)); };
    const auto at = [&now, monotonic](const QDateTime &t) { return monotonic + now.msecsTo(t); };
    const bool held = onlyHeld(now);

    // Each clock falls due once its count passes the interval: on the second
    // after the interval's last, counted from the last wake's whole seconds.
    const qint64 counted = m_gaps.countedUntilMs();
    bool due = false;
    qint64 nearest = m_remind.secondsToDue();
    const auto clockDue = [&](qint64 secondsToDue) {
        if (secondsToDue + 1 > 0)
            sooner(counted + (secondsToDue + 1) * 1000);
        else
            due = true;
    };
    clockDue(m_remind.secondsToDue());
    if (!reminderPopupOpen && !m_microShown && m_micro.secondsToDue() != MicroRestClock::Off) {
        clockDue(m_micro.secondsToDue());
        nearest = std::min(nearest, m_micro.secondsToDue());
    }
    // A due rest that waits is decided again every second, unless only the
    // pause (its end wakes the program) or the open settings (their closing
    // does) hold it.
    // One that waits for the user's return, which the desktop tells, needs
    // no second's wake.
    if (due && !held && !(m_waitsForReturn && m_watch.returnWatched()))
        sooner(counted + 1000);
    // The windows are asked from a few seconds before a rest falls due.
    const qint64 windowsFrom = counted + (nearest - ActivityWatch::WindowReadLead + 1) * 1000;
    if (!held && windowsFrom > monotonic)
        sooner(windowsFrom);
    if (m_state.PausedUntil.isValid())
        sooner(at(m_state.PausedUntil));
    // The pop-up still open keeps the micro-rest's count at zero; its close
    // is seen within the second.
    if (reminderPopupOpen)
        sooner(monotonic + 1000);
    // The tray tip names the next reminder's time (to the minute) one wake
    // late, and the pause's end: the next wake comes within the second when
    // either changed.
    if (NextReminderTip(m_tipNext) != NextReminderTip(m_remind.next()) || m_tipPausedUntil != m_state.PausedUntil)
        sooner(counted + 1000);
    const QDateTime read = m_watch.nextRead(now, due && !held, RemindRulesOf(m_state));
    if (read.isValid())
        sooner(at(read));
    return next;
}

void RestScheduler::catchUp()
{
    // The seconds run up to an event count before it: a clock started
    // again at it counts from it, as it would on a heartbeat.
    const WakeGaps::Gap gap = m_gaps.wake(m_clock.now(), m_clock.monotonicMs());
    m_asleepUntold += gap.asleepSeconds;
    m_remind.count(gap.ranSeconds);
    if (!m_microShown)
        m_micro.count(gap.ranSeconds);
}

bool RestScheduler::chartStarted(const QDateTime &now)
{
    catchUp();
    const bool close = closeMicroRest();
    m_remind.startAgain(now);
    m_micro.startAgain();
    return close;
}

void RestScheduler::chartEnded(const QDateTime &now)
{
    m_remind.startAgain(now);
    // The rests were stopped on purpose: the run's length is no sleep.
    m_gaps.restart(now, m_clock.monotonicMs());
}

void RestScheduler::expectWake(std::optional<qint64> monotonicMs)
{
    m_gaps.expect(monotonicMs);
}

bool RestScheduler::microRestEnded()
{
    if (!m_microShown)
        return false;
    catchUp();
    m_microShown = false;
    m_micro.startAgain();
    return true;
}

bool RestScheduler::microRestUnseen()
{
    if (!m_microShown)
        return false;
    catchUp();
    m_microShown = false;
    m_micro.startAgain();
    const qint64 interval = MicroRestIntervalSeconds(m_state.MicroMinutes);
    if (interval > UnseenRetrySeconds)
        m_micro.count(interval - UnseenRetrySeconds);
    return true;
}

bool RestScheduler::closeMicroRest()
{
    return std::exchange(m_microShown, false);
}

void RestScheduler::snooze(const QDateTime &now)
{
    catchUp();
    m_remind.snooze(now);
}

void RestScheduler::postpone(const QDateTime &now, qint64 seconds)
{
    catchUp();
    m_remind.snooze(now, std::max<qint64>(0, m_remind.secondsToDue()) + seconds);
}

void RestScheduler::intervalChanged(qint32 hours, const QDateTime &now)
{
    catchUp();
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
