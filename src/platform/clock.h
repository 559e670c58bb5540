#pragma once

#include <QDateTime>

// The one source of "now". Everything that needs the time takes a Clock, so
// tests and benchmarks can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0)))
        : m_now(std::move(start))
    {}
    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime &t) { m_now = t; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
