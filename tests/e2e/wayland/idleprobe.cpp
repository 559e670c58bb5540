// The compositor's idle time as the program reads it, for the end-to-end
// test: wayland_idle_probe prints "idle <seconds>" every tenth of a second;
// "none" (and ends) where the compositor offers no idle protocol. Given a
// length in seconds, it also sets the idle alarm at that length and prints
// "reached <seconds>" when it rings, then "back" when the user's return is
// told. On the X platform (XWayland) it reads the compositor through a
// connection of its own, as the program does there.

#include "platform/idle_wayland.h"

#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const std::unique_ptr<IdleMonitor> idle =
        QGuiApplication::platformName() == QLatin1String("xcb") ? MakeOwnConnectionIdle() : MakeCompositorIdle();
    if (!idle) {
        out << "none" << Qt::endl;
        return 1;
    }
    const auto seconds = [&idle] {
        const std::optional<qint64> s = idle->idleSeconds();
        return s ? QString::number(*s) : QStringLiteral("?");
    };
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { out << "idle " << seconds() << Qt::endl; });
    beat.start(100);
    if (argc > 1) {
        const bool watched = idle->watchIdle(QString::fromLocal8Bit(argv[1]).toLongLong(), [&] {
            out << "reached " << seconds() << Qt::endl;
            if (!idle->watchReturn([&out] { out << "back" << Qt::endl; }))
                out << "return not told" << Qt::endl;
        });
        if (!watched)
            out << "no idle alarm" << Qt::endl;
    }
    return app.exec();
}
