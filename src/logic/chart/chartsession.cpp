/*
 * Ties each moment of the program and its chart runs to the run log and, when one is given, the
 * run history. begin() sets the countdown on the shared AppState and holds the start back.
 * logStart() writes it later, once the chart is up. ended() and programEnded() close the records
 * in order. Each logging call returns the text the run log gives back.
 */
#include "chartsession.h"

#include "logic/chart/chartrun.h"
#include "logic/history/runhistory.h"
#include "platform/clock.h"
#include "state/appstate.h"

#include <utility>

// history may be null; every history call is then skipped while the run log is still written.
ChartSession::ChartSession(AppState &state, Rwini &ini, const Clock &clock, RunHistory *history)
    : m_state(state)
    , m_runLog(ini, clock)
    , m_clock(clock)
    , m_history(history)
{}

QString ChartSession::programStarted()
{
    const QString led = m_runLog.UpdateRunLog(RunLog::ProgramStart);
    if (m_history)
        m_history->programStarted();
    return led;
}

// Refused while a chart shows. A positive seconds value wins over the setting; a 20-minute delay
// inside the allowed range gives 1200 seconds.
bool ChartSession::begin(bool countdown, qint32 seconds)
{
    if (m_state.ChartShowing)
        return false;
    if (!countdown)
        m_state.ChartSeconds = -1;
    else
        m_state.ChartSeconds = seconds > 0 ? seconds : CountdownSeconds(m_state.DelayMinutes);
    // The run's start is written once the chart is on the screen: the
    // user's chart does not wait for the disk.
    m_startToLog = Start{countdown ? HistoryRun::Mode::Countdown : HistoryRun::Mode::Manual, m_clock.now()};
    return true;
}

// std::exchange empties the pending start, so a second call logs nothing and returns nullopt. The
// time written is the one begin() took, not the moment of logging.
std::optional<QString> ChartSession::logStart()
{
    if (!m_startToLog)
        return std::nullopt;
    const Start start = *std::exchange(m_startToLog, std::nullopt);
    const QString led = m_runLog.UpdateRunLog(RunLog::ChartOpened, start.at);
    if (m_history)
        m_history->chartStarted(start.mode, start.at);
    return led;
}

// The same test as ChartRun::atEnd(): 0 seconds left, or a manual run at -32767, counts as ran
// out. A program ending is recorded as such even then.
QString ChartSession::ended(bool programEnding)
{
    const QString led = m_runLog.UpdateRunLog(RunLog::ChartClosed);
    if (m_history) {
        const bool ranOut = m_state.ChartSeconds == 0 || m_state.ChartSeconds <= ChartRun::ManualLimit;
        m_history->chartEnded(programEnding ? HistoryRun::End::ProgramEnd
                              : ranOut      ? HistoryRun::End::Countdown
                                            : HistoryRun::End::User);
    }
    return led;
}

QString ChartSession::mainWindowShown()
{
    return m_runLog.UpdateRunLog(RunLog::MainWindowShown);
}

// The run log's program end is written before the history closes the showing chart's run and then
// the program.
QString ChartSession::programEnded()
{
    const QString led = m_runLog.UpdateRunLog(RunLog::ProgramEnd);
    if (m_history) {
        // The chart closes after this: its run ends with the program.
        if (m_state.ChartShowing)
            m_history->chartEnded(HistoryRun::End::ProgramEnd);
        m_history->programEnded();
    }
    return led;
}

void ChartSession::heartbeat()
{
    if (m_history)
        m_history->heartbeat();
}

// No history means no heartbeat is ever due.
std::optional<qint64> ChartSession::heartbeatDueMs() const
{
    return m_history ? m_history->heartbeatDueMs() : std::nullopt;
}
