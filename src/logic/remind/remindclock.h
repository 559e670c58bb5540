#pragma once

#include "logic/remind/reminddecision.h"

#include <QDateTime>

struct AppState;

// The interval in seconds. Hand-edited settings may hold 0 or less; those
// count as one hour, so a reminder never falls due on every tick.
qint64 RemindIntervalSeconds(qint32 remindHours);

// The user's choices for the reminders' decision.
RemindRules RemindRulesOf(const AppState &state);

// Seconds more on a clock's count of work (elapsed, which stops short of
// wrapping; one, or the seconds run since the last wake), and the decision
// for it: due once the count has passed the
// interval, under the pause, the open settings and the user's choices of
// the state. The reminder clock and the micro-rest clock both count so.
RemindDecision CountAndDecide(qint32 &elapsed, qint64 interval, RemindSituation seen, const AppState &state,
                              qint64 seconds = 1);

// Where the next reminder is decided. The clock keeps the seconds of work
// counted toward it and the moment it falls due, and nothing else changes
// them. Each wake counts the seconds of work since the one before (a second
// on a heartbeat) and returns the decision (DecideReminder):
// on Show the caller draws the user's attention, and the clock has started
// over already; on StartAgain (the user is resting) it has too.
class RemindClock
{
public:
    static constexpr qint64 SnoozeSeconds = 600;

    // The interval, the rules, the pause and the open settings are read from
    // state at each tick.
    explicit RemindClock(const AppState &state);

    // The program's start: the first reminder an interval away, or, for a
    // start with the system, one hour after it whatever the interval.
    void armAtStart(const QDateTime &now, bool startedBySystem);
    // Seconds of work (one, or those since the last wake), with the user's
    // part of the situation filled in and its moment (seen.now) set.
    RemindDecision tick(RemindSituation seen, qint64 seconds = 1);

    // Seconds before the reminder falls due, counting the next tick; 0 or
    // less when the next tick finds it due.
    qint64 secondsToDue() const;
    // The count from zero, the next reminder an interval away.
    void startAgain(const QDateTime &now);
    // The reminder again in SnoozeSeconds, or in the seconds given.
    void snooze(const QDateTime &now, qint64 seconds = SnoozeSeconds);
    // The user chose another interval (hours): the time already counted
    // keeps counting under it.
    void intervalChanged(qint32 hours, const QDateTime &now);

    qint32 elapsed() const { return m_elapsed; }
    // Seconds of work counted with no decision (those up to an event).
    void count(qint64 seconds);
    // When the next reminder falls due, as the tray tip and the hint over
    // the main window name it.
    const QDateTime &next() const { return m_next; }

private:
    const AppState &m_state;
    qint32 m_elapsed = 0;
    QDateTime m_next;
};
