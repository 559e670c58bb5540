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
    m_savedMonotonicMs = m_clock.monotonicMs();
    m_store.checkFile();
    CleanInterruptedExport();
}

qint64 HistoryRecorder::unsavedRunSeconds(const QDateTime &now) const
{
    if (!m_savedUntil.isValid())
        return 0;
    // The smaller of the two: a clock set forward, or a suspend (which the
    // monotonic count does not see), is a gap; a clock set back counts as
    // no time.
    const qint64 wall = m_savedUntil.secsTo(now);
    const qint64 ran = std::max<qint64>(0, m_clock.monotonicMs() - m_savedMonotonicMs) / 1000;
    return std::max<qint64>(0, std::min(wall, ran));
}

qint64 HistoryRecorder::runSecondsSinceSave(const QDateTime &now)
{
    const qint64 monotonic = m_clock.monotonicMs();
    const qint64 counted = unsavedRunSeconds(now);
    if (counted > 0 && counted == (monotonic - m_savedMonotonicMs) / 1000) {
        // The part of a second not counted yet stays for the next save.
        m_savedMonotonicMs += counted * 1000;
    } else {
        m_savedMonotonicMs = monotonic;
    }
    return counted;
}

void HistoryRecorder::chartStarted(HistoryRun::Mode mode, const QDateTime &start)
{
    if (m_run)
        return;
    HistoryRun run;
    run.start = start;
    run.mode = mode;
    m_run = run;
    m_runLeadSeconds = std::max<qint64>(0, start.secsTo(m_clock.now()));
    m_runMonotonicMs = m_clock.monotonicMs();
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
    // From the click to the chart on the screen, then as long as the
    // machine ran: a clock set during the run moves neither.
    run.seconds = m_runLeadSeconds + std::max<qint64>(0, m_clock.monotonicMs() - m_runMonotonicMs) / 1000;
    run.end = end;
    save(now, &run);
    changed();
}

void HistoryRecorder::microRest(bool taken)
{
    const QDateTime now = m_clock.now();
    HistoryDay micro;
    micro.day = now.date();
    (taken ? micro.microTaken : micro.microSkipped) = 1;
    save(now, nullptr, &micro);
    changed();
}

void HistoryRecorder::restDeferredByCall()
{
    const QDateTime now = m_clock.now();
    HistoryDay deferred;
    deferred.day = now.date();
    deferred.callDeferred = 1;
    save(now, nullptr, &deferred);
    changed();
}

void HistoryRecorder::heartbeat()
{
    // What could not be written (another program held the file, the disk
    // was full) is tried again every minute.
    const qint64 monotonic = m_clock.monotonicMs();
    if (m_store.hasUnsaved() && monotonic - m_lastRetryMs >= RetryEverySeconds * 1000) {
        m_lastRetryMs = monotonic;
        m_store.flush();
    }
    if (!m_store.isOpen())
        return;
    const QDateTime now = m_clock.now();
    if (!m_savedUntil.isValid() || m_savedUntil.secsTo(now) >= SaveEverySeconds || now < m_savedUntil ||
        monotonic - m_savedMonotonicMs >= SaveEverySeconds * 1000) {
        save(now, nullptr);
        m_store.checkpoint();
    }
}

std::optional<qint64> HistoryRecorder::heartbeatDueMs() const
{
    std::optional<qint64> due;
    if (m_store.hasUnsaved())
        due = m_lastRetryMs + RetryEverySeconds * 1000;
    if (m_store.isOpen()) {
        // Never saved: at the next wake. A clock set meanwhile wakes the
        // program itself.
        const qint64 save = m_savedUntil.isValid() ? m_savedMonotonicMs + SaveEverySeconds * 1000 : 0;
        due = due ? std::min(*due, save) : save;
    }
    return due;
}

void HistoryRecorder::programEnded()
{
    if (m_run)
        chartEnded(HistoryRun::End::ProgramEnd);
    save(m_clock.now(), nullptr);
    m_store.close();
}

void HistoryRecorder::save(const QDateTime &now, const HistoryRun *run, const HistoryDay *counts)
{
    QList<HistoryDay> days;
    const qint64 ran = runSecondsSinceSave(now);
    if (ran > 0)
        AddInto(days, SecondsByDay(now.addSecs(-ran), now), false);
    if (run)
        AddInto(days, SecondsByDay(run->start, run->start.addSecs(run->seconds)), true);
    if (counts) {
        HistoryDay &d = DayIn(days, counts->day);
        d.microTaken += counts->microTaken;
        d.microSkipped += counts->microSkipped;
        d.callDeferred += counts->callDeferred;
    }
    for (HistoryDay &d : days)
        d.goalMinutes = m_state.GoalMinutes;
    // Written or not, the time is spent: a store that fails keeps failing,
    // and has told the user so.
    m_savedUntil = now;
    m_store.add(days, run);
}

HistoryFigures HistoryRecorder::figures(HistorySpan span, int page)
{
    const QDateTime now = m_clock.now();
    QList<HistoryDay> days = m_store.days();
    // The run time since the last save counts too, without a write.
    const qint64 unsaved = unsavedRunSeconds(now);
    AddInto(days, SecondsByDay(now.addSecs(-unsaved), now), false);
    return ComputeHistoryFigures(days, now.date(), m_state.GoalMinutes, span, page);
}

HistorySource::ExportJob HistoryRecorder::prepareExport(const QString &path)
{
    // The runs are read by the job too, on its own connections: on a
    // window's thread, a long history would hold the window.
    return [read = m_store.runsReader(), path](QString *reason) { return CsvExportJob(read(), path)(reason); };
}
