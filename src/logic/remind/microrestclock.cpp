/*
 * Counts seconds of work toward the next micro-rest through CountAndDecide, reading the minutes
 * from state on every call; while they are 0 or less, tick holds the count at zero and count
 * leaves it alone.
 */
#include "microrestclock.h"

#include "logic/remind/remindclock.h"
#include "state/appstate.h"

#include <algorithm>
#include <limits>

qint64 MicroRestIntervalSeconds(qint32 microMinutes)
{
    // The 64-bit product keeps large minutes from wrapping: 30 minutes give 1800 seconds.
    return microMinutes > 0 ? qint64(microMinutes) * 60 : 0;
}

MicroRestClock::MicroRestClock(const AppState &state)
    : m_state(state)
{}

qint64 MicroRestClock::secondsToDue() const
{
    const qint64 interval = MicroRestIntervalSeconds(m_state.MicroMinutes);
    if (interval <= 0)
        return Off;
    return interval - m_elapsed;
}

void MicroRestClock::startAgain()
{
    m_elapsed = 0;
}

RemindDecision MicroRestClock::tick(RemindSituation seen, qint64 seconds)
{
    const qint64 interval = MicroRestIntervalSeconds(m_state.MicroMinutes);
    if (interval <= 0) {
        m_elapsed = 0;
        return {};
    }
    const RemindDecision decision = CountAndDecide(m_elapsed, interval, seen, m_state, seconds);
    // Only a rest restarts the count here; on Show the caller starts it again.
    if (decision.action == RemindAction::StartAgain)
        startAgain();
    return decision;
}

void MicroRestClock::count(qint64 seconds)
{
    if (MicroRestIntervalSeconds(m_state.MicroMinutes) <= 0)
        return;
    m_elapsed = qint32(std::clamp<qint64>(qint64(m_elapsed) + std::max<qint64>(0, seconds), 0,
                                          std::numeric_limits<qint32>::max()));
}
