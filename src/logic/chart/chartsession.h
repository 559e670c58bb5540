#pragma once

#include "logic/chart/runlog.h"
#include "state/historystore.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct AppState;
class Clock;
class Rwini;
class RunHistory;

// Where a chart run's minutes reach the history: one run from the click to
// its end, told to the usage statistic of config.ini (RunLog) and to the
// eye-rest history, with the program's start and end that both count from.
// Each call that changes the statistic returns its percentage for the LED
// digits.
class ChartSession
{
public:
    // history: none keeps none.
    ChartSession(AppState &state, Rwini &ini, const Clock &clock, RunHistory *history);

    QString programStarted();
    // A run is asked for: state.ChartSeconds is set for it (a countdown's
    // seconds, or the minutes of the settings when 0), and its start is
    // remembered with the click's time. False while a run is on the screen
    // already (it keeps its start and its seconds).
    bool begin(bool countdown, qint32 seconds = 0);
    // The run's start is logged, at the click's time however late, once the
    // chart is on the screen; nothing when it is logged already.
    std::optional<QString> logStart();
    // The chart window has closed. A run that reached its last second ended
    // by itself; any other was left by the user, or by the program's end.
    QString ended(bool programEnding);
    // The main window comes back: the percentage up to now.
    QString mainWindowShown();
    // The program ends; a run still on the screen ends with it.
    QString programEnded();
    // One second of the heartbeat (not during a run).
    void heartbeat();
    // The monotonic moment the heartbeat next has work; none: nothing due.
    std::optional<qint64> heartbeatDueMs() const;

private:
    AppState &m_state;
    RunLog m_runLog;
    const Clock &m_clock;
    RunHistory *m_history;
    // A run started and not yet logged: its mode and when it started.
    struct Start
    {
        HistoryRun::Mode mode;
        QDateTime at;
    };
    std::optional<Start> m_startToLog;
};
