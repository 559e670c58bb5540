/*
 * Keeps the reminder's count of work seconds and its due moment. CountAndDecide, shared with the
 * micro-rest clock, adds the seconds run and asks DecideReminder. The interval is read from state
 * on every call, and a tick that shows or finds the user resting restarts both the count and the
 * moment.
 */
#include "remindclock.h"

#include "state/appstate.h"

#include <algorithm>
#include <limits>

qint64 RemindIntervalSeconds(qint32 remindHours)
{
    return qint64(remindHours < 1 ? 1 : remindHours) * 3600;
}

RemindRules RemindRulesOf(const AppState &state)
{
    return {qint64(state.BreakMinutes) * 60, state.WaitFullScreen, state.WaitDoNotDisturb, state.WaitInCall};
}

RemindDecision CountAndDecide(qint32 &elapsed, qint64 interval, RemindSituation seen, const AppState &state,
                              qint64 seconds)
{
    elapsed = qint32(std::clamp<qint64>(qint64(elapsed) + std::max<qint64>(0, seconds), 0,
                                        std::numeric_limits<qint32>::max()));
    // Strictly greater: with an interval of 3600, the tick that brings the count to 3601 is the
    // first due one, so secondsToDue reads 0 one tick before.
    seen.due = elapsed > interval;
    seen.pausedUntil = state.PausedUntil;
    seen.settingsOpen = state.ConfigOpen;
    return DecideReminder(seen, RemindRulesOf(state));
}

RemindClock::RemindClock(const AppState &state)
    : m_state(state)
{}

void RemindClock::armAtStart(const QDateTime &now, bool startedBySystem)
{
    const qint64 interval = RemindIntervalSeconds(m_state.RemindHours);
    // With 2 hours the count starts at 3600 of 7200, leaving one hour; with 1 hour it starts at 0.
    if (startedBySystem) {
        // At most 596523 hours reach here from the settings; the 64-bit sum
        // keeps a larger hand-made value from wrapping all the same.
        m_elapsed = qint32(qMin<qint64>(interval - 3600, std::numeric_limits<qint32>::max()));
        m_next = now.addSecs(3600);
    } else {
        m_elapsed = 0;
        m_next = now.addSecs(interval);
    }
}

qint64 RemindClock::secondsToDue() const
{
    return RemindIntervalSeconds(m_state.RemindHours) - m_elapsed;
}

void RemindClock::startAgain(const QDateTime &now)
{
    m_elapsed = 0;
    m_next = now.addSecs(RemindIntervalSeconds(m_state.RemindHours));
}

void RemindClock::snooze(const QDateTime &now, qint64 seconds)
{
    const qint64 interval = RemindIntervalSeconds(m_state.RemindHours);
    // With a 3600-second interval, a 600-second snooze sets the count to 3000; a snooze longer
    // than the interval is cut to it, leaving a count of 0.
    const qint64 left = qMin(seconds, interval);
    m_elapsed = qint32(qMin<qint64>(interval - left, std::numeric_limits<qint32>::max()));
    m_next = now.addSecs(left);
}

void RemindClock::intervalChanged(qint32 hours, const QDateTime &now)
{
    if (hours == m_state.RemindHours)
        return;
    // Counted work is kept: 1800 seconds counted, then a change to 2 hours, puts the moment 5400
    // seconds ahead.
    m_next = now.addSecs(qint64(hours) * 3600 - m_elapsed);
}

RemindDecision RemindClock::tick(RemindSituation seen, qint64 seconds)
{
    const RemindDecision decision =
        CountAndDecide(m_elapsed, RemindIntervalSeconds(m_state.RemindHours), seen, m_state, seconds);
    if (decision.action == RemindAction::Show || decision.action == RemindAction::StartAgain)
        startAgain(seen.now);
    return decision;
}

void RemindClock::count(qint64 seconds)
{
    m_elapsed = qint32(std::clamp<qint64>(qint64(m_elapsed) + std::max<qint64>(0, seconds), 0,
                                          std::numeric_limits<qint32>::max()));
}
