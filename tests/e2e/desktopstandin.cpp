// Stand-ins for what the desktop offers, for the end-to-end tests:
//   desktop_standin notifications <file> [<folder>]
//       owns org.freedesktop.Notifications on the session bus; its Inhibited
//       property (do-not-disturb) is on while <file> exists. With a folder,
//       it also shows notifications as a test sees them: each one shown is a
//       line of <folder>/shown ("<id> <icon> <summary> | <key>=<label> ..."),
//       each one closed by its program a line "closed <id>"; a file
//       <folder>/choose holding a button's key is the user choosing that
//       button on the last notification shown (the file goes, the
//       notification closes).
//   desktop_standin screensaver
//       owns org.freedesktop.ScreenSaver on the session bus and always
//       answers that it is active (the screen locked), whatever the user
//       does: a program that took the name where the desktop has no screen
//       saver of its own, or a stuck one. Prints "asked" at each question.
//   desktop_standin pixel <window id> <x> <y>
//       prints the colour (#rrggbb) of that point of an X window, as it is
//       on the screen, and ends.
//   desktop_standin fullscreen
//       another program's window, shown full screen (a film, slides).
//   desktop_standin typist <file>
//       another program the user types into: a window "typist" with one
//       line edit; each line ended by Return is appended to <file>.
// Each runs until it is killed.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

namespace {

class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public Q_SLOTS:
    bool GetActive()
    {
        QTextStream(stdout) << "asked" << Qt::endl;
        return true;
    }
};

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    Notifications(QString flag, QString folder)
        : m_flag(std::move(flag))
        , m_folder(std::move(folder))
    {
        if (m_folder.isEmpty())
            return;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &Notifications::pollChoice);
        poll->start(100);
    }
    bool inhibited() const { return QFileInfo::exists(m_flag); }

public slots:
    uint Notify(const QString &, uint replaces, const QString &icon, const QString &summary, const QString &,
                const QStringList &actions, const QVariantMap &, int)
    {
        const uint id = replaces ? replaces : ++m_last;
        QStringList buttons;
        for (qsizetype i = 0; i + 1 < actions.size(); i += 2)
            buttons << actions[i] + QLatin1Char('=') + actions[i + 1];
        note(QStringLiteral("%1 %2 %3 | %4").arg(id).arg(icon, summary, buttons.join(QLatin1Char(' '))));
        m_shown = id;
        return id;
    }
    void CloseNotification(uint id)
    {
        note(QStringLiteral("closed %1").arg(id));
        if (id == m_shown)
            m_shown = 0;
        emit NotificationClosed(id, 3);
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

signals:
    void ActionInvoked(uint id, const QString &key);
    void NotificationClosed(uint id, uint reason);

private:
    void note(const QString &line)
    {
        if (m_folder.isEmpty())
            return;
        QFile file(m_folder + QStringLiteral("/shown"));
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(line.toUtf8() + '\n');
    }
    void pollChoice()
    {
        QFile choice(m_folder + QStringLiteral("/choose"));
        if (!choice.open(QIODevice::ReadOnly))
            return;
        const QString key = QString::fromUtf8(choice.readAll()).trimmed();
        choice.remove();
        if (!m_shown || key.isEmpty())
            return;
        const uint id = std::exchange(m_shown, 0);
        emit ActionInvoked(id, key);
        emit NotificationClosed(id, 2);
    }

    QString m_flag;
    QString m_folder;
    uint m_last = 0;
    uint m_shown = 0;
};

int Usage()
{
    QTextStream(stderr) << "usage: desktop_standin notifications <file> [<folder>] | screensaver | pixel <window> <x> <y> | fullscreen | typist <file>\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("notifications")) {
        Notifications service(args[2], args.value(3));
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                                    | QDBusConnection::ExportAllSignals)
            || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            QTextStream(stderr) << "cannot own the notification service: " << bus.lastError().message() << '\n';
            return 1;
        }
        QTextStream(stdout) << "ready" << Qt::endl;
        return app.exec();
    }
    if (args.size() == 5 && args[1] == QLatin1String("pixel")) {
        bool ok = false;
        const WId window = args[2].toULongLong(&ok, 0);
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!ok || !screen)
            return Usage();
        const QImage shot = screen->grabWindow(window, args[3].toInt(), args[4].toInt(), 1, 1).toImage();
        if (shot.isNull())
            return 1;
        QTextStream(stdout) << shot.pixelColor(0, 0).name() << Qt::endl;
        return 0;
    }
    if (args.size() == 2 && args[1] == QLatin1String("screensaver")) {
        ScreenSaver service;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service,
                                QDBusConnection::ExportAllSlots)
            || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
            QTextStream(stderr) << "cannot own the screen saver service: " << bus.lastError().message() << '\n';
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
    if (args.size() == 3 && args[1] == QLatin1String("typist")) {
        QLineEdit line;
        line.setWindowTitle(QStringLiteral("typist"));
        line.resize(400, 40);
        const QString path = args[2];
        QObject::connect(&line, &QLineEdit::returnPressed, &line, [&line, path] {
            QFile file(path);
            if (file.open(QIODevice::Append | QIODevice::Text))
                file.write(line.text().toUtf8() + '\n');
            line.clear();
        });
        line.show();
        return app.exec();
    }
    return Usage();
}

#include "desktopstandin.moc"
