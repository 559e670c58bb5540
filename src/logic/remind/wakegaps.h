#pragma once

#include <QDateTime>

#include <optional>

// What passed between two wakes of the program, by its two clocks: the
// monotonic count (which only runs while the machine is awake) and the wall
// clock (which the user or the network may set, and which runs on through a
// suspend). The program sleeps between the moments it asked to be woken at;
// it never counts wakes, only time.
//
// - Awake and on time: the monotonic gap is time the program ran.
// - The wall clock ran ahead of the monotonic count (a suspend, or the clock
//   set forward): the part it ran ahead is time asleep, never run time.
// - The wall clock went back: only the monotonic gap counts; nothing is asleep.
// - Woken well after the moment asked for (the machine stopped the program,
//   or a suspend that the monotonic count saw): what happened meanwhile is not
//   known, so the whole gap is time asleep and none of it run time but the
//   wake's own second.
// Whole seconds are counted; the rest of a second waits for the next wake.
class WakeGaps
{
public:
    // Milliseconds the wall clock may drift from the monotonic count between
    // two wakes, and a wake may come late, before it counts as a sleep.
    static constexpr qint64 DriftMs = 2000;
    static constexpr qint64 LateMs = 5000;

    struct Gap
    {
        qint64 ranSeconds = 0;
        qint64 asleepSeconds = 0;
        bool operator==(const Gap &) const = default;
    };

    // Counting starts here (the program's start, the end of a chart run,
    // during which the rests were stopped on purpose).
    void restart(const QDateTime &now, qint64 monotonicMs);
    // A wake: what passed since the last one (or the restart).
    Gap wake(const QDateTime &now, qint64 monotonicMs);
    // The program asked to be woken at this monotonic moment; none: it asked
    // for no wake (the rests are stopped).
    void expect(std::optional<qint64> monotonicMs) { m_expected = monotonicMs; }
    // The monotonic moment counted up to: the clocks' whole seconds run from
    // here.
    qint64 countedUntilMs() const { return m_monotonicMs; }
    bool started() const { return m_wall.isValid(); }

private:
    QDateTime m_wall;
    qint64 m_monotonicMs = 0;
    std::optional<qint64> m_expected;
};
