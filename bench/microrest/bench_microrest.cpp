// How long the micro-rest prompt takes from the moment the program decides
// to show it to its first paint handed to the display server: the window
// made (its chart miniature drawn), shown without activation, painted.
//
//   bench_microrest [later runs]
//
// The first run pays for what a process does once (fonts, the platform's
// window machinery); the later ones (default 20) are every prompt after it.
// It prints each figure in milliseconds, the median of the later runs and
// the aim (30 ms). It draws on the display in DISPLAY, else offscreen.
#include "ui/microrestform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#if defined(QUELLMOR_BENCH_XCB)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Waits until the display server has done every request sent so far (see
// bench/chart/bench_chart.cpp).
void RoundTrip()
{
#if defined(QUELLMOR_BENCH_XCB)
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as X11 too, without a connection.
    if (xcb_connection_t *c =
            x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr) {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return;
    }
#endif
    QGuiApplication::sync();
}

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int later = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    std::vector<double> ms;
    for (int i = 0; i <= later; ++i) {
        bool painted = false;
        QElapsedTimer t;
        t.start();
        QPointer<microrestform> form = new microrestform(20);
        QObject::connect(form, &microrestform::firstPainted, [&painted] { painted = true; });
        form->showPrompt();
        QElapsedTimer limit;
        limit.start();
        // The paint is flushed in the same pass as its paint event.
        while (!painted && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        RoundTrip();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!painted) {
            std::printf("run %d: no paint within 5 s\n", i);
            return 1;
        }
        Settle(100);
        form->dismiss();
        Settle(150);
    }

    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("first prompt: %.2f ms to its first paint\n", ms.front());
    std::printf("later prompts:");
    for (size_t i = 1; i < ms.size(); ++i)
        std::printf(" %.2f", ms[i]);
    const std::vector<double> rest(ms.begin() + 1, ms.end());
    std::printf("\nlater prompts: median %.2f ms, worst %.2f ms (aim: at most 30 ms)\n", Median(rest),
                *std::max_element(rest.begin(), rest.end()));
    return 0;
}
