// The smallest Qt tray program: an application, one tray icon and one hidden
// window, nothing else. idle_footprint.sh measures it beside the real program
// so that the figures show what the program adds to Qt's own cost of sitting
// in the notification area.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    // An icon of the same size the program draws for itself, so that both
    // hand the notification area a comparable picture.
    QPixmap picture(64, 64);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(picture.rect().adjusted(4, 4, -4, -4));
    painter.end();

    QWidget window;
    window.setObjectName(QStringLiteral("bareWindow"));
    window.setWindowIcon(QIcon(picture));

    QSystemTrayIcon icon(window.windowIcon());
    icon.setObjectName(QStringLiteral("bareTrayIcon"));
    icon.setToolTip(QStringLiteral("bench_bare_tray"));
    icon.show();

    return app.exec();
}
