// Stand-ins for what the desktop offers, for the end-to-end tests:
//   desktop_standin notifications <file>
//       owns org.freedesktop.Notifications on the session bus; its Inhibited
//       property (do-not-disturb) is on while <file> exists.
//   desktop_standin fullscreen
//       another program's window, shown full screen (a film, slides).
// Both run until they are killed.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

namespace {

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    explicit Notifications(QString flag)
        : m_flag(std::move(flag))
    {}
    bool inhibited() const { return QFileInfo::exists(m_flag); }

private:
    QString m_flag;
};

int Usage()
{
    QTextStream(stderr) << "usage: desktop_standin notifications <file> | fullscreen\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("notifications")) {
        Notifications service(args[2]);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                QDBusConnection::ExportAllProperties)
            || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            QTextStream(stderr) << "cannot own the notification service: " << bus.lastError().message() << '\n';
            return 1;
        }
        QTextStream(stdout) << "ready" << Qt::endl;
        return app.exec();
    }
    if (args.size() == 2 && args[1] == QLatin1String("fullscreen")) {
        QWidget film;
        film.setWindowTitle(QStringLiteral("film"));
        film.setStyleSheet(QStringLiteral("background: black"));
        film.showFullScreen();
        return app.exec();
    }
    return Usage();
}

#include "desktopstandin.moc"
