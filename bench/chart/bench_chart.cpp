// Time from the click on the manual-mode button to the first complete paint
// of every chart window on the screen, in the real program's windows and
// controller: the chart made for each screen, the windows shown full screen,
// drawn and handed to the display server. The first run in a process pays for
// everything done once (the chart window built, plug-ins and fonts loaded);
// later runs show what a user sees every day. The run's start is logged (the
// settings file and the history database) after the first paint, as in the
// program, so it is not in the figure; the history's database is opened then.
//
//   bench_chart [program folder] [later runs]
//
// Prints one line for the first run and the later runs of this process, the
// resident memory before the first run and after the last, and how long
// making each screen's chart takes on its own. Run it once per fresh process
// on a display of the sizes to measure (run_bench_chart.sh starts private X
// servers of each size and runs it several times).

#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"
#include "logic/history/historyrecorder.h"
#include "logic/program/programcontroller.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/freememory.h"
#include "platform/networkaccess.h"
#include "platform/openlink.h"
#include "state/appstate.h"
#include "state/lazyhistorystore.h"
#include "state/rwini.h"
#include "ui/mainform.h"
#include "ui/programwindowset.h"
#include "ui/showform.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(QUELLMOR_BENCH_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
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

long RssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool IsChartWindow(const QObject *object)
{
    if (!object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget->isWindow() && widget->objectName().startsWith(QLatin1String("showform"));
}

// Notes every chart window that has had a paint event. A paint event is
// handled (drawn and flushed to the display server) before the event loop
// returns, so a window noted here when processEvents() returns is on screen.
class PaintWatch final : public QObject
{
public:
    QSet<const QObject *> painted;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && IsChartWindow(watched))
            painted.insert(watched);
        return false;
    }

    // Every chart window shown has painted, and there is at least one.
    bool allPainted() const
    {
        int shown = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!IsChartWindow(w) || !w->isVisible())
                continue;
            ++shown;
            if (!painted.contains(w))
                return false;
        }
        return shown > 0;
    }

    int shownWindows() const
    {
        int shown = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            shown += IsChartWindow(w) && w->isVisible();
        return shown;
    }
};

// Waits until the display server has done every request sent so far, the
// paints' pictures included. On X a bare round trip on the toolkit's own
// connection: QGuiApplication::sync() would also run the event loop, and so
// count the repaint the toolkit does when the server's own expose follows
// the one it makes up at the window's mapping.
void RoundTrip()
{
#if defined(QUELLMOR_BENCH_XCB)
    if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return;
    }
#endif
    QGuiApplication::sync();
}

// A private copy of the program folder, so the run log goes there.
bool CopyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ReturnLargeBlocksAtOnce(); // as the program does at its start
    const QStringList args = app.arguments();
    const QString source = args.size() > 1 ? args.at(1) : QStringLiteral(QUELLMOR_APP_DIR);
    const int laterRuns = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 10;

    QTemporaryDir copy;
    if (!copy.isValid() || !CopyFolder(QDir(source).absolutePath(), copy.path())) {
        std::fprintf(stderr, "cannot copy the program folder %s\n", qPrintable(source));
        return 1;
    }
    const QString folder = copy.path();

    SystemClock clock;
    Rwini ini(folder);
    AppState state;
    DesktopLinkOpener opener;
    const std::unique_ptr<Autostart> autostart = MakeSystemAutostart(folder + QStringLiteral("/quellmor"));
    // The network as the program has it: its plug-in, loaded when the feed
    // download first asks.
    const std::unique_ptr<NetworkAccess> network = MakePluginNetworkAccess(folder + QStringLiteral("/plugins"));
    // The eye-rest history as the program has it: its database opened at
    // the first run, from its plug-in.
    LazyHistoryStore history(HistoryStore::PathBeside(ini), folder + QStringLiteral("/plugins"));
    HistoryRecorder recorder(history, clock, state);
    WindowDeps windowDeps{state, clock, ini, folder, QStringLiteral("127.0.0.1:9"), opener, *autostart};
    windowDeps.history = &recorder;
    ProgramWindowSet windows(windowDeps);
    ProgramDeps programDeps{
        state,  clock,   ini,         folder, QStringLiteral("127.0.0.1:9"), QStringLiteral("127.0.0.1:9"),
        opener, *network, *network};
    programDeps.history = &recorder;
    ProgramController controller(programDeps, windows);
    windows.attach(controller);
    controller.Load(false);
    Settle(500);

    QString screens;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize pixels = ScreenPixels(screen->geometry().size(), screen->devicePixelRatio());
        screens += QStringLiteral("%1%2x%3%4 ")
                       .arg(screen == QGuiApplication::primaryScreen() ? QStringLiteral("*") : QString())
                       .arg(pixels.width())
                       .arg(pixels.height())
                       .arg(!OwnChartPicturePath(folder, pixels).isEmpty() &&
                                    QFile::exists(OwnChartPicturePath(folder, pixels))
                                ? QStringLiteral(" (picture)")
                                : QStringLiteral(" (no picture of its own)"));
    }
    std::printf("platform %s, screens: %s\n", qPrintable(QGuiApplication::platformName()), qPrintable(screens));

    QPushButton *manual = windows.main().Comhand;
    if (!manual) {
        std::fprintf(stderr, "the main window has no manual-mode button\n");
        return 1;
    }
    PaintWatch watch;
    app.installEventFilter(&watch);

    const long rssBefore = RssKb();
    std::vector<double> ms;
    std::vector<double> clickMs; // the click's own work, before the event loop runs again
    int windowsShown = 0;
    for (int i = 0; i <= laterRuns; ++i) {
        watch.painted.clear();
        QElapsedTimer t;
        t.start();
        manual->click();
        clickMs.push_back(double(t.nsecsElapsed()) / 1e6);
        QElapsedTimer limit;
        limit.start();
        while (!watch.allPainted() && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // The paints are flushed right after their paint events; a round
        // trip makes sure the display server has taken them.
        RoundTrip();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        windowsShown = watch.shownWindows();
        Settle(100);
        windows.chartWindow()->close(); // the user leaves the chart
        Settle(250);
    }
    Settle(1000);
    const long rssAfter = RssKb();

    const std::vector<double> later(ms.begin() + 1, ms.end());
    std::printf("click to every chart window painted: first %7.1f ms   later: median %7.1f ms  best %7.1f ms  (%d "
                "runs), %d window(s)\n",
                ms.front(), Median(later), *std::min_element(later.begin(), later.end()), int(later.size()),
                windowsShown);
    std::printf("  of which the click's own work (the windows opened): first %.1f ms, "
                "later median %.1f ms\n",
                clickMs.front(), Median(std::vector<double>(clickMs.begin() + 1, clickMs.end())));
    std::printf("resident memory: before the first run %ld KiB, after the last %ld KiB (%+ld KiB)\n", rssBefore,
                rssAfter, rssAfter - rssBefore);
    // Machine-readable for run_bench_chart.sh.
    std::printf("RESULT first=%.2f later=%.2f rss_before=%ld rss_after=%ld windows=%d\n", ms.front(), Median(later),
                rssBefore, rssAfter, windowsShown);

    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize pixels = ScreenPixels(screen->geometry().size(), screen->devicePixelRatio());
        std::vector<double> made;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            const QImage chart = LoadChartPicture(folder, pixels);
            made.push_back(double(t.nsecsElapsed()) / 1e6);
            if (chart.size() != pixels)
                std::fprintf(stderr, "unexpected chart size\n");
        }
        std::printf("  the chart for %dx%d made alone (on the GUI thread): median %6.1f ms\n", pixels.width(),
                    pixels.height(), Median(made));
    }
    controller.Exit();
    return 0;
}
