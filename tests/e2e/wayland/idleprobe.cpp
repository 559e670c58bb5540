// The compositor's idle time as the program reads it, for the end-to-end
// test: wayland_idle_probe prints "idle <seconds>" every tenth of a second;
// "none" (and ends) where the compositor offers no idle protocol.

#include "platform/idle_wayland.h"

#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const std::unique_ptr<IdleMonitor> idle = MakeWaylandIdle();
    if (!idle) {
        out << "none" << Qt::endl;
        return 1;
    }
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const std::optional<qint64> seconds = idle->idleSeconds();
        out << "idle " << (seconds ? QString::number(*seconds) : QStringLiteral("?")) << Qt::endl;
    });
    beat.start(100);
    return app.exec();
}
