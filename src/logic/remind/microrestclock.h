#pragma once

#include "logic/remind/reminddecision.h"

#include <limits>

struct AppState;

// Seconds between two micro-rests, from the user's minutes; 0 when they are
// off (minutes 0 or less).
qint64 MicroRestIntervalSeconds(qint32 microMinutes);

// The micro-rest clock: the seconds of work since the last rest, counted between
// wakes like the reminder clock, under the same rules (a natural
// break starts it again; a due micro-rest waits while paused, with the
// settings open, behind a full-screen window, under do-not-disturb, or while
// the user is away). The rests stop during a chart run, and the
// controller starts it again when a run, a reminder or a micro-rest is
// shown. The count is the clock's own.
class MicroRestClock
{
public:
    // The interval and the rules are read from state at each tick.
    explicit MicroRestClock(const AppState &state);

    // Seconds before the micro-rest falls due, counting the next tick; 0 or
    // less when the next tick finds it due. Far ahead when they are off.
    qint64 secondsToDue() const;
    // Seconds of work (one, or those since the last wake), with the user's
    // part of the situation filled in. Show: the caller shows the micro-rest
    // (and starts the count again).
    RemindDecision tick(RemindSituation seen, qint64 seconds = 1);
    void startAgain();
    qint32 elapsed() const { return m_elapsed; }
    // Seconds of work counted with no decision (those up to an event).
    void count(qint64 seconds);

    static constexpr qint64 Off = std::numeric_limits<qint32>::max();

private:
    const AppState &m_state;
    qint32 m_elapsed = 0;
};
