// The X11 answers against a real X server with a real window manager (run
// by x11session.sh: a private Xvfb with openbox). The windows of "another
// program" are this binary started again with --window.

#include "platform/activity_x11.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

bool WindowManagerRunning()
{
    return !qEnvironmentVariableIsSet("QUELLMOR_X11_NO_WM");
}

QString Xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// Another program with one window, shown as asked.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &mode)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window"), mode});
        m_process.waitForStarted();
    }
    ~OtherProgram() { close(); }
    void close()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }
    // The window manager's active window belongs to this program.
    bool hasFocus() const
    {
        return Xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowpid")}) ==
               QString::number(m_process.processId());
    }

private:
    QProcess m_process;
};

// GNOME's idle monitor, telling a fixed idle time.
class SessionIdle : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public Q_SLOTS:
    qulonglong GetIdletime() { return 4242000; }
};

int ShowWindow(QApplication &app, const QString &mode)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("other program"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (mode == QLatin1String("fullscreen")) {
        window.showFullScreen();
    } else if (mode == QLatin1String("covering")) {
        // Sized to the screen by the program itself, no full-screen request.
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(screen);
        window.show();
    } else {
        window.setGeometry(100, 100, 300, 200);
        window.show();
    }
    window.raise();
    window.activateWindow();
    return app.exec();
}

} // namespace

class TestX11Activity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idleTimeCountsAndInputResetsIt()
    {
        X11Activity x11;
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5")});
        QTRY_COMPARE_WITH_TIMEOUT(x11.idleSeconds().value_or(-1), 0, 5000);
        QTest::qWait(2200);
        QVERIFY2(x11.idleSeconds().value_or(-1) >= 2, qPrintable(QString::number(x11.idleSeconds().value_or(-1))));
        // A key, then the mouse: each is input.
        Xdotool({QStringLiteral("key"), QStringLiteral("shift")});
        QCOMPARE(x11.idleSeconds().value_or(-1), 0);
        QTest::qWait(2200);
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("40"), QStringLiteral("30")});
        QCOMPARE(x11.idleSeconds().value_or(-1), 0);
        QCOMPARE(x11.screenSaverOn(), std::optional<bool>(false));
    }

    // The server tells of the user's return: once, the moment input comes
    // after a while without, and nothing before.
    void returnTold()
    {
        X11Activity x11;
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("7"), QStringLiteral("7")});
        QTest::qWait(1500);
        int told = 0;
        QVERIFY(x11.watchReturn([&told] { ++told; }));
        QTest::qWait(500);
        QCOMPARE(told, 0);
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("60"), QStringLiteral("50")});
        QTRY_COMPARE_WITH_TIMEOUT(told, 1, 5000);
        QTest::qWait(1500);
        Xdotool({QStringLiteral("key"), QStringLiteral("shift")});
        QTest::qWait(500);
        QCOMPARE(told, 1); // not armed again
    }

    // The server tells when the session has been idle a given time: once,
    // counted from the last input, at once when it already has been, and
    // never once taken away.
    void idleLengthTold()
    {
        X11Activity x11;
        const auto input = [] { Xdotool({QStringLiteral("key"), QStringLiteral("shift")}); };
        input();
        int rang = 0;
        QVERIFY(x11.watchIdle(2, [&rang] { ++rang; }));
        QTest::qWait(1000);
        QCOMPARE(rang, 0);
        input(); // the count starts again
        QElapsedTimer since;
        since.start();
        QTRY_COMPARE_WITH_TIMEOUT(rang, 1, 5000);
        QVERIFY2(since.elapsed() >= 1800, qPrintable(QString::number(since.elapsed())));
        input();
        QTest::qWait(2500);
        QCOMPARE(rang, 1); // not armed again

        // Idle past the length already as it is set.
        QVERIFY(x11.watchIdle(1, [&rang] { ++rang; }));
        QTRY_COMPARE_WITH_TIMEOUT(rang, 2, 1000);

        input();
        QVERIFY(x11.watchIdle(1, [&rang] { ++rang; }));
        QVERIFY(x11.watchIdle(0, {}));
        QTest::qWait(2000);
        QCOMPARE(rang, 2);
        // Set again after it was taken away.
        QVERIFY(x11.watchIdle(1, [&rang] { ++rang; }));
        QTRY_COMPARE_WITH_TIMEOUT(rang, 3, 1000);
    }

    // A full-screen window of another program counts while it has the focus,
    // and no longer once it is closed.
    void fullScreenWhileFocused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("asked the window manager") << "fullscreen" << true;
        QTest::newRow("sized itself to the screen") << "covering" << true;
        QTest::newRow("ordinary window") << "normal" << false;
    }
    void fullScreenWhileFocused()
    {
        if (!WindowManagerRunning())
            QSKIP("needs a window manager");
        QFETCH(QString, mode);
        QFETCH(bool, fullScreen);
        X11Activity x11;
        QCOMPARE(x11.focusedWindowFullScreen(), std::optional<bool>(false));
        OtherProgram other(mode);
        QTRY_VERIFY_WITH_TIMEOUT(other.hasFocus(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x11.focusedWindowFullScreen(), std::optional<bool>(fullScreen), 5000);
        // Stays so while it keeps the focus.
        QTest::qWait(300);
        QCOMPARE(x11.focusedWindowFullScreen(), std::optional<bool>(fullScreen));
        other.close();
        QTRY_COMPARE_WITH_TIMEOUT(x11.focusedWindowFullScreen(), std::optional<bool>(false), 5000);
    }

    // Focus on an ordinary window in front of a full-screen one: it is the
    // focused window that counts.
    void fullScreenBehindTheFocusDoesNotCount()
    {
        if (!WindowManagerRunning())
            QSKIP("needs a window manager");
        X11Activity x11;
        OtherProgram film(QStringLiteral("fullscreen"));
        QTRY_COMPARE_WITH_TIMEOUT(x11.focusedWindowFullScreen(), std::optional<bool>(true), 10000);
        OtherProgram editor(QStringLiteral("normal"));
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x11.focusedWindowFullScreen(), std::optional<bool>(false), 5000);
    }

    // The program's own chart is full screen too: not another program's.
    void ownFullScreenWindowDoesNotCount()
    {
        if (!WindowManagerRunning())
            QSKIP("needs a window manager");
        X11Activity x11;
        QWidget own;
        own.showFullScreen();
        own.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(Xdotool({QStringLiteral("getactivewindow")}), QString::number(own.winId()), 10000);
        QCOMPARE(x11.focusedWindowFullScreen(), std::optional<bool>(false));
    }

    // On a Wayland desktop, no active X window may be a Wayland window in
    // front: cannot tell. On an X desktop it is the desktop itself.
    void noActiveWindowUnderWayland()
    {
        if (!WindowManagerRunning())
            QSKIP("needs a window manager");
        X11Activity x11;
        // Nothing active, as the window manager says when the focus is on
        // the desktop or outside X.
        QCOMPARE(QProcess::execute(QStringLiteral("xprop"),
                                   {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_ACTIVE_WINDOW"),
                                    QStringLiteral("32x"), QStringLiteral("-set"), QStringLiteral("_NET_ACTIVE_WINDOW"),
                                    QStringLiteral("0")}),
                 0);
        QCOMPARE(x11.focusedWindowFullScreen(), std::optional<bool>(false));
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        const std::optional<bool> underWayland = x11.focusedWindowFullScreen();
        qunsetenv("WAYLAND_DISPLAY");
        QCOMPARE(underWayland, std::nullopt);
    }

    // Without a window manager nobody keeps an active window: cannot tell,
    // while the idle time still answers.
    void withoutWindowManager()
    {
        if (WindowManagerRunning())
            QSKIP("runs on a bare X server");
        X11Activity x11;
        OtherProgram other(QStringLiteral("fullscreen"));
        QTest::qWait(1000);
        QCOMPARE(x11.focusedWindowFullScreen(), std::nullopt);
        QVERIFY(x11.idleSeconds().has_value());
    }

    // The idle time comes from the X server where it tells it. An X server
    // without the screen saver extension (XWayland, run by x11session.sh
    // --no-screen-saver as Xvfb without it) sees only the input its own
    // windows get: the session's idle service answers there.
    void idleFromTheXServerElseTheSession()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
        // The desktop's service, on a connection of its own.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        const QString name = QStringLiteral("org.gnome.Mutter.IdleMonitor");
        const QString path = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
        SessionIdle session;
        QVERIFY(bus.registerObject(path, &session, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(name));
        const bool serverTells = X11Activity().idleSeconds().has_value();
        QCOMPARE(serverTells, !qEnvironmentVariableIsSet("QUELLMOR_X11_NO_SCREEN_SAVER"));
        const std::unique_ptr<SystemActivity> desktop = MakeSystemActivity();
        IdleMonitor &idle = desktop->activity().idle;
        if (serverTells) {
            Xdotool({QStringLiteral("key"), QStringLiteral("shift")});
            QCOMPARE(idle.idleSeconds(), std::optional<qint64>(0));
        } else {
            QTRY_COMPARE(idle.idleSeconds(), std::optional<qint64>(4242));
        }
        bus.unregisterService(name);
        bus.unregisterObject(path);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    // With no X server at all, every answer is "cannot tell".
    void withoutDisplay()
    {
        X11Activity none(nullptr);
        QCOMPARE(none.idleSeconds(), std::nullopt);
        QCOMPARE(none.focusedWindowFullScreen(), std::nullopt);
        QCOMPARE(none.screenSaverOn(), std::nullopt);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--window")
        return ShowWindow(app, QString::fromLatin1(argv[2]));
    TestX11Activity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_activity_x11.moc"
