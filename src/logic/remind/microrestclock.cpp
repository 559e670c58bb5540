#include "microrestclock.h"

#include "logic/remind/remindclock.h"
#include "state/appstate.h"

qint64 MicroRestIntervalSeconds(qint32 microMinutes)
{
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

RemindDecision MicroRestClock::tick(RemindSituation seen)
{
    const qint64 interval = MicroRestIntervalSeconds(m_state.MicroMinutes);
    if (interval <= 0) {
        m_elapsed = 0;
        return {};
    }
    const RemindDecision decision = CountAndDecide(m_elapsed, interval, seen, m_state);
    if (decision.action == RemindAction::StartAgain)
        startAgain();
    return decision;
}
