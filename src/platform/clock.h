#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>

// The one source of "now". Everything that needs the time takes a Clock, so
// tests and benchmarks can move time by hand.
//
// Two times: the wall clock, which the user or the network may set, and a
// monotonic count that only runs forward while the machine is awake. Time
// spent is measured on the second, so a clock set forward, or a night of
// sleep, is never taken for time the program ran.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds from a fixed moment of the clock's own; never goes back,
    // and does not count while the machine is suspended.
    virtual qint64 monotonicMs() const = 0;
};

// The monotonic count: on Linux the kernel's monotonic clock, which stops
// during a suspend; on Windows the unbiased interrupt time, which likewise
// leaves sleep and hibernation out (the performance counter does not).
class SystemClock final : public Clock
{
public:
    SystemClock();
    QDateTime now() const override;
    qint64 monotonicMs() const override;

private:
    QElapsedTimer m_started;
    qint64 m_startedMs = 0;
};

// A clock that only moves when told to.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0)))
        : m_now(std::move(start))
    {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    // Time passes up to t (the monotonic count with it); a t before now sets
    // the wall clock back and leaves the count where it is.
    void setNow(const QDateTime &t)
    {
        m_monotonicMs += std::max<qint64>(0, m_now.msecsTo(t));
        m_now = t;
    }
    void advance(qint64 seconds) { setNow(m_now.addSecs(seconds)); }
    // The wall clock moves by seconds while no time passes: the clock set by
    // hand or by the network, or (forward) a suspend and resume.
    void jump(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
};
