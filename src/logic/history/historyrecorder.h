#pragma once

#include "logic/history/historysource.h"
#include "logic/history/runhistory.h"

#include <QDateTime>

#include <optional>

struct AppState;
class Clock;
class HistoryStore;

// Seconds between two moments, by the calendar day they fall in: a span
// across midnight is split there. Empty when to is not after from.
struct DaySeconds
{
    QDate day;
    qint64 seconds = 0;
    bool operator==(const DaySeconds &) const = default;
};
QList<DaySeconds> SecondsByDay(const QDateTime &from, const QDateTime &to);

// The eye-rest history of the running program: keeps each chart run and
// each day's run time in the store, and answers the history window.
//
// The program's run time is counted from its start and saved with each
// chart run, when the program ends and, once the database is open anyway,
// every SaveEverySeconds (the program wakes for it: heartbeatDueMs); until the first chart run a
// program that waits in the tray never opens the database. The database is
// opened when a chart run starts, so the write when it ends is quick. Time spans are
// split at midnight; time is measured by the clock's monotonic count, so a
// clock set forward or back, or a suspend, counts as no time. A micro-rest is
// written when it ends, with the run time not saved yet: it opens the
// database if no chart run has.
class HistoryRecorder final : public RunHistory, public HistorySource
{
public:
    static constexpr qint64 SaveEverySeconds = 600;
    static constexpr qint64 RetryEverySeconds = 60;

    HistoryRecorder(HistoryStore &store, const Clock &clock, const AppState &state);

    // RunHistory
    void programStarted() override;
    void chartStarted(HistoryRun::Mode mode, const QDateTime &start) override;
    void chartEnded(HistoryRun::End end) override;
    void microRest(bool taken) override;
    void restDeferredByCall() override;
    void heartbeat() override;
    std::optional<qint64> heartbeatDueMs() const override;
    void programEnded() override;

    // HistorySource
    HistoryFigures figures(HistorySpan span, int page = 0) override;
    void setChangeHandler(std::function<void()> handler) override { m_changed = std::move(handler); }
    ExportJob prepareExport(const QString &path) override;

private:
    // Saves the run time not saved yet and, when given, a run.
    void save(const QDateTime &now, const HistoryRun *run, const HistoryDay *counts = nullptr);

    HistoryStore &m_store;
    const Clock &m_clock;
    const AppState &m_state;
    // The run time since the last save, by the monotonic count; the second
    // form also moves the count on to now.
    qint64 unsavedRunSeconds(const QDateTime &now) const;
    qint64 runSecondsSinceSave(const QDateTime &now);

    QDateTime m_savedUntil; // the run time up to here is in the store
    qint64 m_savedMonotonicMs = 0;
    std::optional<HistoryRun> m_run;
    qint64 m_runLeadSeconds = 0; // from the click to the chart on the screen
    qint64 m_runMonotonicMs = 0;
    qint64 m_lastRetryMs = 0;
    std::function<void()> m_changed;
    void changed() const
    {
        if (m_changed)
            m_changed();
    }
};
