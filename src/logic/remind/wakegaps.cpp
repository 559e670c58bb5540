#include "wakegaps.h"

#include <algorithm>

void WakeGaps::restart(const QDateTime &now, qint64 monotonicMs)
{
    m_wall = now;
    m_monotonicMs = monotonicMs;
    m_expected.reset();
}

WakeGaps::Gap WakeGaps::wake(const QDateTime &now, qint64 monotonicMs)
{
    if (!m_wall.isValid()) {
        restart(now, monotonicMs);
        return {};
    }
    Gap gap;
    const qint64 ranMs = std::max<qint64>(0, monotonicMs - m_monotonicMs);
    const qint64 wallMs = m_wall.msecsTo(now);
    const bool late = m_expected && monotonicMs - *m_expected > LateMs;
    if (late) {
        gap.asleepSeconds = std::max(wallMs, ranMs) / 1000;
        gap.ranSeconds = std::min<qint64>(1, ranMs / 1000);
        m_monotonicMs = monotonicMs;
        m_wall = now;
        return gap;
    }
    gap.ranSeconds = ranMs / 1000;
    // Whole seconds counted; the monotonic rest of a second stays for the
    // next wake, and the wall clock is kept in step with it.
    m_monotonicMs += gap.ranSeconds * 1000;
    if (wallMs - ranMs > DriftMs) {
        gap.asleepSeconds = (wallMs - ranMs) / 1000;
        m_wall = now.addMSecs(-(ranMs - gap.ranSeconds * 1000));
    } else if (wallMs - ranMs < -DriftMs) {
        m_wall = now.addMSecs(-(ranMs - gap.ranSeconds * 1000)); // the clock went back
    } else {
        m_wall = m_wall.addMSecs(gap.ranSeconds * 1000);
    }
    return gap;
}
