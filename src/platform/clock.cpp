/*
 * SystemClock's wall time comes from Qt; its monotonic count is milliseconds since construction,
 * from the unbiased interrupt time on Windows and a QElapsedTimer elsewhere.
 */
#include "clock.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <realtimeapiset.h>

namespace {

qint64 UnbiasedMs()
{
    ULONGLONG hundredNs = 0;
    QueryUnbiasedInterruptTime(&hundredNs);
    // The count comes in units of 100 ns, so 25,000,000 of them make 2500 ms.
    return qint64(hundredNs / 10000);
}

} // namespace

SystemClock::SystemClock()
    : m_startedMs(UnbiasedMs())
{}

qint64 SystemClock::monotonicMs() const
{
    return UnbiasedMs() - m_startedMs;
}
#else
SystemClock::SystemClock()
{
    m_started.start();
}

qint64 SystemClock::monotonicMs() const
{
    return m_started.elapsed();
}
#endif

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
