// Another program's full screen as the program reads it on a wlroots
// desktop, for the end-to-end test:
//   wayland_fullscreen_probe watch <own app id>
//       prints "fullscreen yes|no|?" every tenth of a second; "none" (and
//       ends) where the compositor offers no window list
//   wayland_fullscreen_probe window <app id>
//       a window of that app id, open until the probe is ended

#include "platform/fullscreen_wayland.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTextStream>
#include <QTimer>

namespace {

class Plain final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x40, 0x60, 0x80));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString appId = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QLatin1String("window"))
        QGuiApplication::setDesktopFileName(appId);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    if (mode == QLatin1String("window")) {
        Plain window;
        window.setTitle(appId);
        window.resize(400, 300);
        window.show();
        return app.exec();
    }
    if (mode != QLatin1String("watch")) {
        out << "usage: wayland_fullscreen_probe watch|window <app id>" << Qt::endl;
        return 2;
    }
    const std::unique_ptr<FullScreenMonitor> monitor = MakeCompositorFullScreen(appId);
    if (!monitor) {
        out << "none" << Qt::endl;
        return 1;
    }
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const std::optional<bool> full = monitor->focusedWindowFullScreen();
        out << "fullscreen " << (!full ? "?" : *full ? "yes" : "no") << Qt::endl;
    });
    beat.start(100);
    return app.exec();
}
