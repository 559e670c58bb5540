#include "historyrecorder.h"

#include "logic/history/historycsv.h"
#include "platform/clock.h"
#include "platform/safefile.h"
#include "state/appstate.h"
#include "state/historystore.h"

#include <algorithm>

QList<DaySeconds> SecondsByDay(const QDateTime &from, const QDateTime &to)
{
    QList<DaySeconds> out;
    if (!from.isValid() || !to.isValid())
        return out;
    for (QDateTime t = from; t < to;) {
        const QDateTime midnight(t.date().addDays(1), QTime(0, 0));
        const QDateTime end = std::min(midnight, to);
        out.append(DaySeconds{t.date(), t.secsTo(end)});
        t = end;
    }
    return out;
}

namespace {

// The entry of days for the day, made empty when there is none yet.
HistoryDay &DayIn(QList<HistoryDay> &days, const QDate &day)
{
    auto it = std::find_if(days.begin(), days.end(), [&](const HistoryDay &d) { return d.day == day; });
    if (it != days.end())
        return *it;
    days.append(HistoryDay{day});
    return days.last();
}

// Adds the seconds of spans into days, run time or rest time.
void AddInto(QList<HistoryDay> &days, const QList<DaySeconds> &spans, bool rest)
{
    for (const DaySeconds &s : spans) {
        HistoryDay &d = DayIn(days, s.day);
        (rest ? d.restSeconds : d.runSeconds) += s.seconds;
    }
}

} // namespace

HistoryRecorder::HistoryRecorder(HistoryStore &store, const Clock &clock, const AppState &state)
    : m_store(store)
    , m_clock(clock)
    , m_state(state)
{}

void HistoryRecorder::programStarted()
{
    m_savedUntil = m_clock.now();
    m_store.checkFile();
}

void HistoryRecorder::chartStarted(HistoryRun::Mode mode, const QDateTime &start)
{
    if (m_run)
        return;
    HistoryRun run;
    run.start = start;
    run.mode = mode;
    m_run = run;
    // Opened as soon as the chart is on the screen: the write when the run
    // ends is then only the write.
    m_store.open();
}

void HistoryRecorder::chartEnded(HistoryRun::End end)
{
    if (!m_run)
        return;
    HistoryRun run = *std::exchange(m_run, std::nullopt);
    const QDateTime now = m_clock.now();
    run.seconds = std::max<qint64>(0, run.start.secsTo(now));
    run.end = end;
    save(now, &run);
}

void HistoryRecorder::microRest(bool taken)
{
    const QDateTime now = m_clock.now();
    HistoryDay micro;
    micro.day = now.date();
    (taken ? micro.microTaken : micro.microSkipped) = 1;
    save(now, nullptr, &micro);
}

void HistoryRecorder::heartbeat()
{
    if (!m_store.isOpen())
        return;
    const QDateTime now = m_clock.now();
    if (!m_savedUntil.isValid() || m_savedUntil.secsTo(now) >= SaveEverySeconds || now < m_savedUntil) {
        save(now, nullptr);
        m_store.checkpoint();
    }
}

void HistoryRecorder::programEnded()
{
    if (m_run)
        chartEnded(HistoryRun::End::ProgramEnd);
    save(m_clock.now(), nullptr);
    m_store.close();
}

void HistoryRecorder::save(const QDateTime &now, const HistoryRun *run, const HistoryDay *micro)
{
    QList<HistoryDay> days;
    if (m_savedUntil.isValid())
        AddInto(days, SecondsByDay(m_savedUntil, now), false);
    if (run)
        AddInto(days, SecondsByDay(run->start, run->start.addSecs(run->seconds)), true);
    if (micro) {
        HistoryDay &d = DayIn(days, micro->day);
        d.microTaken += micro->microTaken;
        d.microSkipped += micro->microSkipped;
    }
    for (HistoryDay &d : days)
        d.goalMinutes = m_state.GoalMinutes;
    // Written or not, the time is spent: a store that fails keeps failing,
    // and has told the user so.
    m_savedUntil = now;
    m_store.add(days, run);
}

HistoryFigures HistoryRecorder::figures(HistorySpan span)
{
    const QDateTime now = m_clock.now();
    QList<HistoryDay> days = m_store.days();
    // The run time since the last save counts too, without a write.
    if (m_savedUntil.isValid())
        AddInto(days, SecondsByDay(m_savedUntil, now), false);
    return ComputeHistoryFigures(days, now.date(), m_state.GoalMinutes, span);
}

qint64 HistoryRecorder::exportCsv(const QString &path, QString *reason)
{
    const QList<HistoryRun> runs = m_store.runs();
    if (!SafeFile::WriteWhole(path, HistoryCsv(runs), reason))
        return -1;
    return runs.size();
}
