// The eye-rest history with ten years of use in it (one program run and one
// chart run a day, written through the program's recorder):
//
// - recording one chart run, as the GUI thread does it when a run ends: the
//   run and the day's time in one transaction, median and worst of many, and
//   the first one of a program run, which opens the database;
// - opening the history window to its first paint: from the command to the
//   plot drawn and handed to the display server, the first time (the
//   plug-in with Qt Charts loaded, the database opened) and again (a new
//   window each time).
//
//   bench_history [program folder] [opens]
//
// The window's plug-in is taken from the program folder's plugins folder.
// Run it on a display (run_bench_history.sh starts a private X server).
#include "logic/history/historyrecorder.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/sqlhistorystore.h"
#include "ui/historyloader.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int Years = 10;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// CPU time of this thread, where the system tells it: a run that took long
// by the wall clock but not on the CPU waited for the CPU or the disk.
double ThreadCpuMs()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// Ten years up to yesterday: each day the program runs 9:00 to 17:00 with
// one chart run of 3 to 15 minutes, written as the recorder writes it when
// that run ends and when the program ends.
void WriteTenYears(const QString &path, const QDate &today)
{
    SqlHistoryStore store(path);
    for (QDate day = today.addYears(-Years); day < today; day = day.addDays(1)) {
        HistoryRun run;
        run.start = QDateTime(day, QTime(14, 0));
        run.seconds = 60 * (3 + day.dayOfYear() % 13);
        store.add({HistoryDay{day, 5 * 3600, run.seconds, 10}}, &run);
        store.add({HistoryDay{day, 3 * 3600, 0, 10}});
    }
}

// Notes the first paint of the plot's view.
class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral(QUELLMOR_APP_DIR);
    const int opens = args.size() > 2 ? std::max(2, args.at(2).toInt()) : 15;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.db"));
    const QDate today = SystemClock().now().date();
    QElapsedTimer fill;
    fill.start();
    WriteTenYears(path, today);
    std::printf("platform %s; %d years of history written in %.1f s (%.0f KB)\n",
                qPrintable(QGuiApplication::platformName()), Years, double(fill.elapsed()) / 1000.0,
                double(QFileInfo(path).size()) / 1024.0);

    // Recording: a program run on the ten years, as the program makes it.
    ManualClock clock(QDateTime(today, QTime(8, 0)));
    AppState state;
    SqlHistoryStore store(path);
    HistoryRecorder recorder(store, clock, state);
    recorder.programStarted();
    std::vector<double> record;
    std::vector<double> recordCpu;
    double firstStart = 0;
    for (int i = 0; i < 301; ++i) {
        QElapsedTimer t;
        t.start();
        recorder.chartStarted(HistoryRun::Mode::Manual, clock.now());
        if (i == 0)
            firstStart = Ms(t);
        clock.advance(120);
        t.start();
        const double cpu = ThreadCpuMs();
        recorder.chartEnded(HistoryRun::End::User);
        if (i > 0) {
            record.push_back(Ms(t));
            recordCpu.push_back(ThreadCpuMs() - cpu);
        }
        clock.advance(60);
    }
    std::printf("recording one chart run:   median %6.3f ms  p90 %6.3f ms  worst %6.3f ms  (%zu runs; aim: 2 ms)\n",
                Median(record), Percentile(record, 0.9), *std::max_element(record.begin(), record.end()),
                record.size());
    std::printf("  runs over 2 ms: %td; on the CPU: median %6.3f ms  worst %6.3f ms\n",
                std::count_if(record.begin(), record.end(), [](double ms) { return ms > 2.0; }), Median(recordCpu),
                *std::max_element(recordCpu.begin(), recordCpu.end()));
    std::printf("  the first run's start, which opens the database: %6.2f ms\n", firstStart);

    // Opening the window: the first time loads the plug-in; a new store
    // makes it open the database too, as the program's first opening does.
    SqlHistoryStore windowStore(path);
    HistoryRecorder windowHistory(windowStore, clock, state);
    windowHistory.programStarted();
    HistoryFormLoader loader(folder + QStringLiteral("/plugins"));
    std::vector<double> ms;
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer t;
        t.start();
        QString reason;
        QWidget *form = loader.create(windowHistory, &reason);
        if (!form) {
            std::fprintf(stderr, "the history window could not be made: %s\n", qPrintable(reason));
            return 1;
        }
        auto *view = form->findChild<QAbstractScrollArea *>(QStringLiteral("chartView"));
        PaintWatch watch;
        view->viewport()->installEventFilter(&watch);
        form->show();
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // The paint is flushed right after the paint event; a round trip
        // makes sure the display server has taken it.
        QGuiApplication::sync();
        ms.push_back(Ms(t));
        view->viewport()->removeEventFilter(&watch);
        form->close();
        Settle(60);
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    std::printf("opening the window to its first paint: first %6.1f ms (plug-in and database opened)\n", first);
    std::printf(
        "                                      again median %6.1f ms  worst %6.1f ms  (%zu opens; aim: 150 ms)\n",
        Median(ms), *std::max_element(ms.begin(), ms.end()), ms.size());

    QElapsedTimer figures;
    std::vector<double> fig;
    for (int i = 0; i < 50; ++i) {
        figures.start();
        const HistoryFigures f = windowHistory.figures(HistorySpan::Days);
        fig.push_back(Ms(figures));
        if (f.bars.size() != DayBars)
            std::fprintf(stderr, "unexpected bars\n");
    }
    std::printf("  of which reading ten years and computing the figures: median %6.2f ms\n", Median(fig));
    return 0;
}
