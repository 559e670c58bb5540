// Time from opening the chart window to its first complete paint on the
// screen: decoding the chart picture, stretching it to the screen, showing the
// window full screen and drawing it. Prints the median over repeated runs in
// one process, for the primary screen's size.
//
//   bench_chart [program folder] [runs]
//
// Run it on a display of the size to measure (run_bench_chart.sh starts
// private X servers at 1920x1080 and 2560x1600).

#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "ui/leaveasker.h"
#include "ui/showform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class NeverAsked final : public LeaveAsker
{
public:
    bool confirmLeave(QWidget *) override { return true; }
};

// The chart window, noting when a paint has been done.
class TimedChart final : public showform
{
public:
    using showform::showform;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        showform::paintEvent(event);
        painted = true;
    }
};

double Median(std::vector<double> v)
{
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

struct Figures
{
    double first = 0;
    double median = 0;
    double best = 0;
};

// Opens and closes the window `runs` times; each time from open() until the
// first paint has been drawn and handed to the display server.
Figures OpenToPaint(const QString &folder, int runs)
{
    AppState state;
    SystemClock clock;
    NeverAsked asker;
    TimedChart chart(state, clock, folder, asker);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        state.ChartSeconds = 300;
        chart.painted = false;
        QElapsedTimer t;
        t.start();
        chart.open();
        while (!chart.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // The paint is flushed right after the paint event; a round trip
        // makes sure the display server has taken it.
        QGuiApplication::sync();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        chart.close();
        Settle(60);
    }
    Figures f;
    f.first = ms.front();
    f.median = Median(ms);
    f.best = *std::min_element(ms.begin(), ms.end());
    return f;
}

double LoadOnly(const QString &folder, QSize size, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QImage chart = LoadChartPicture(folder, size);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (chart.size() != size)
            std::fprintf(stderr, "unexpected chart size\n");
    }
    return Median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral(QUELLMOR_APP_DIR);
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 15;

    const QSize screen = GetScreenSize();
    const QString picture = ChartPicturePath(folder, screen);
    std::printf("platform %s, screen %dx%d, picture %s (%s)\n", qPrintable(QGuiApplication::platformName()),
                screen.width(), screen.height(), qPrintable(QFileInfo(picture).fileName()),
                QFileInfo::exists(picture) ? "present" : "MISSING, drawn instead");

    const Figures withPicture = OpenToPaint(folder, runs);
    std::printf("open to first paint, picture:      median %7.1f ms  best %7.1f ms  first %7.1f ms  (%d runs)\n",
                withPicture.median, withPicture.best, withPicture.first, runs);
    std::printf("  of which decode + stretch alone:  median %7.1f ms\n", LoadOnly(folder, screen, runs));

    QTemporaryDir empty;
    const Figures drawn = OpenToPaint(empty.path(), runs);
    std::printf("open to first paint, drawn chart:  median %7.1f ms  best %7.1f ms  first %7.1f ms  (%d runs)\n",
                drawn.median, drawn.best, drawn.first, runs);
    return 0;
}
