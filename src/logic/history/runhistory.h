#pragma once

#include "state/historystore.h"

#include <optional>

// What the program controller tells the eye-rest history, at the moments of
// the program's life. The real one keeps it in the history database;
// controller tests may put a fake or a history in memory in its place.
class RunHistory
{
public:
    virtual ~RunHistory() = default;

    virtual void programStarted() = 0;
    // A chart run that opened at start (the click; its start may be told a
    // little later, once the chart is on the screen).
    virtual void chartStarted(HistoryRun::Mode mode, const QDateTime &start) = 0;
    // Nothing when no run was started.
    virtual void chartEnded(HistoryRun::End end) = 0;
    // A micro-rest prompt ended: taken (its time ran out, or the user went
    // on to the chart) or skipped.
    virtual void microRest(bool taken) = 0;
    // A reminder or a micro-rest that fell due began to wait for a call's end.
    virtual void restDeferredByCall() = 0;
    // A wake of the program (not during a chart run).
    virtual void heartbeat() = 0;
    // The monotonic moment (Clock::monotonicMs) the heartbeat next has work
    // to do (a save, a write tried again); none: nothing until the next
    // moment above.
    virtual std::optional<qint64> heartbeatDueMs() const { return std::nullopt; }
    virtual void programEnded() = 0;
};
