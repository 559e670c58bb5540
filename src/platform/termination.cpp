/*
 * An event filter runs a callback once when the application's Quit event arrives, still letting
 * that event through. On Unix, termination signals write a byte to a socket pair; a notifier reads
 * it in the event loop and calls quit().
 */
#include "termination.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace {

// Watches the application object for its quit request.
class QuitWatch : public QObject
{
public:
    QuitWatch(QCoreApplication &app, std::function<void()> end)
        : QObject(&app)
        , m_end(std::move(end))
    {
        app.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // std::exchange empties m_end before calling it, so a second Quit event finds it empty and
        // runs nothing.
        if (watched == parent() && event->type() == QEvent::Quit && m_end)
            std::exchange(m_end, {})();
        return false;
    }

private:
    std::function<void()> m_end;
};

} // namespace

void RunBeforeQuit(QCoreApplication &app, std::function<void()> end)
{
    new QuitWatch(app, std::move(end));
}

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void QuitOnTerminationSignals(QCoreApplication &app)
{
    // A second call returns at once; if socketpair fails, no handler is installed.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
        // Only the first signal quits; later bytes stay unread.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes the system calls a signal interrupts.
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &action, nullptr);
}

#else

void QuitOnTerminationSignals(QCoreApplication &) {}

#endif
