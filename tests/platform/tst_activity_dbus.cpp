// The bus answers against a private session bus (dbus-run-session), with
// stand-ins for the desktop's services registered on a connection of their
// own, as another process would.

#include "platform/activity_dbus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTest>

namespace {

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)
public:
    bool on = false;
    bool inhibited() const { return on; }
};

// The settings portal, as GNOME's answers Read: the value in a variant,
// wrapped once more by the portals of Debian 12's time.
class SettingsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    bool showBanners = true;
    bool wrappedTwice = true;
    QStringList asked;
public Q_SLOTS:
    QDBusVariant Read(const QString &space, const QString &key)
    {
        asked << space + QLatin1Char(' ') + key;
        if (space != QLatin1String("org.gnome.desktop.notifications") || key != QLatin1String("show-banners"))
            return QDBusVariant(QVariant());
        const QVariant value(showBanners);
        return wrappedTwice ? QDBusVariant(QVariant::fromValue(QDBusVariant(value))) : QDBusVariant(value);
    }
};

class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool active = false;
    uint idle = 0;
public Q_SLOTS:
    bool GetActive() { return active; }
    uint GetSessionIdleTime() { return idle; }
};

class MutterIdle : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    qulonglong idleMs = 0;
public Q_SLOTS:
    qulonglong GetIdletime() { return idleMs; }
};

class LogindSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    bool locked = false;
    bool lockedHint() const { return locked; }
};

// A service that takes every call and never answers.
class Silent final : public QDBusVirtualObject
{
public:
    int calls = 0;
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }
};

// The desktop's side: services on a connection of their own.
class Desktop
{
public:
    Desktop()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop")))
    {}
    ~Desktop()
    {
        for (const auto &[service, path] : m_registered) {
            m_bus.unregisterObject(path);
            m_bus.unregisterService(service);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }
    void offer(const QString &service, const QString &path, QObject *object)
    {
        QVERIFY(m_bus.registerService(service));
        QVERIFY(
            m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        m_registered.append({service, path});
    }
    void offerSilent(const QString &service, const QString &path, Silent *object)
    {
        QVERIFY(m_bus.registerService(service));
        QVERIFY(m_bus.registerVirtualObject(path, object));
        m_registered.append({service, path});
    }

private:
    QDBusConnection m_bus;
    QList<std::pair<QString, QString>> m_registered;
};

const QString NotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString ScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

} // namespace

class TestDBusActivity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session"); }

    // Asked without waiting: the first ask sends the question, the answer
    // counts from then on and follows the service.
    void doNotDisturbFollowsInhibited()
    {
        Desktop desktop;
        Notifications service;
        desktop.offer(NotificationsName, NotificationsPath, &service);
        DBusDoNotDisturb dnd(QDBusConnection::sessionBus());
        QCOMPARE(dnd.doNotDisturb(), std::nullopt);
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(false));
        service.on = true;
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(true));
        service.on = false;
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(false));
    }

    // GNOME: a notification service without Inhibited, and do-not-disturb
    // as the banners hidden, read through the settings portal.
    void doNotDisturbFollowsGnomeBanners_data()
    {
        QTest::addColumn<bool>("wrappedTwice");
        QTest::newRow("a variant in a variant") << true;
        QTest::newRow("a variant") << false;
    }
    void doNotDisturbFollowsGnomeBanners()
    {
        QFETCH(bool, wrappedTwice);
        Desktop desktop;
        SettingsPortal portal;
        portal.wrappedTwice = wrappedTwice;
        desktop.offer(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                      &portal);
        DBusDoNotDisturb dnd(QDBusConnection::sessionBus());
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(false));
        QVERIFY(portal.asked.contains(QStringLiteral("org.gnome.desktop.notifications show-banners")));
        portal.showBanners = false;
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(true));
        portal.showBanners = true;
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(false));
    }

    // Where the notification service tells Inhibited (KDE), the portal is
    // not asked.
    void inhibitedBeforeBanners()
    {
        Desktop desktop;
        Notifications service;
        service.on = true;
        desktop.offer(NotificationsName, NotificationsPath, &service);
        SettingsPortal portal;
        desktop.offer(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                      &portal);
        DBusDoNotDisturb dnd(QDBusConnection::sessionBus());
        QTRY_COMPARE(dnd.doNotDisturb(), std::optional<bool>(true));
        QTest::qWait(100);
        QCOMPARE(dnd.doNotDisturb(), std::optional<bool>(true));
        QCOMPARE(portal.asked, QStringList());
    }

    // No notification service: cannot tell, and it is left alone for a while;
    // one that starts later is heard once that while is over.
    void noServiceCannotTell()
    {
        DBusDoNotDisturb dnd(QDBusConnection::sessionBus());
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(dnd.doNotDisturb(), std::nullopt);
            QTest::qWait(50);
        }
        Desktop desktop;
        Notifications service;
        service.on = true;
        desktop.offer(NotificationsName, NotificationsPath, &service);
        int asks = 0;
        while (dnd.doNotDisturb() != std::optional<bool>(true) && asks < 200) {
            ++asks;
            QTest::qWait(10);
        }
        QVERIFY2(asks >= DBusQuestion::AsksLeftAloneAfterFailure - 5 && asks < 200, qPrintable(QString::number(asks)));
    }

    // A service that never answers: every ask returns at once, and after the
    // reply's time is out the answer is "cannot tell".
    void silentServiceNeverStalls()
    {
        Desktop desktop;
        Silent silent;
        desktop.offerSilent(NotificationsName, NotificationsPath, &silent);
        DBusDoNotDisturb dnd(QDBusConnection::sessionBus());
        QElapsedTimer asked;
        asked.start();
        for (int i = 0; i < 20; ++i)
            QCOMPARE(dnd.doNotDisturb(), std::nullopt);
        QVERIFY(asked.elapsed() < DBusQuestion::ReplyTimeoutMs / 2);
        QTRY_COMPARE(silent.calls, 1); // one question out at a time
        QTest::qWait(DBusQuestion::ReplyTimeoutMs + 300);
        QCOMPARE(dnd.doNotDisturb(), std::nullopt);
        QCOMPARE(silent.calls, 1);
    }

    void noBusCannotTell()
    {
        const QDBusConnection none(QStringLiteral("no such connection"));
        DBusDoNotDisturb dnd(none);
        DBusSessionLock lock(none, none);
        DBusIdle idle(none);
        QTest::qWait(50);
        QCOMPARE(dnd.doNotDisturb(), std::nullopt);
        QCOMPARE(lock.sessionLocked(), std::nullopt);
        QCOMPARE(idle.idleSeconds(), std::nullopt);
    }

    // Either the screen saver or logind may say the session is locked.
    void lock_data()
    {
        QTest::addColumn<int>("saver");  // -1: no screen saver service
        QTest::addColumn<int>("logind"); // -1: no logind
        QTest::addColumn<int>("locked"); // -1: cannot tell
        QTest::newRow("neither there") << -1 << -1 << -1;
        QTest::newRow("screen saver on") << 1 << -1 << 1;
        QTest::newRow("screen saver off") << 0 << -1 << 0;
        QTest::newRow("logind locked") << -1 << 1 << 1;
        QTest::newRow("saver off, logind locked") << 0 << 1 << 1;
        QTest::newRow("both say no") << 0 << 0 << 0;
    }
    void lock()
    {
        QFETCH(int, saver);
        QFETCH(int, logind);
        QFETCH(int, locked);
        Desktop desktop;
        ScreenSaver saverService;
        LogindSession session;
        if (saver >= 0) {
            saverService.active = saver == 1;
            desktop.offer(ScreenSaverName, ScreenSaverPath, &saverService);
        }
        if (logind >= 0) {
            // logind lives on the system bus; here the private bus stands in.
            session.locked = logind == 1;
            desktop.offer(QStringLiteral("org.freedesktop.login1"),
                          QStringLiteral("/org/freedesktop/login1/session/auto"), &session);
        }
        DBusSessionLock lock(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
        const std::optional<bool> expected = locked < 0 ? std::nullopt : std::optional<bool>(locked == 1);
        lock.sessionLocked();
        QTest::qWait(200);
        QTRY_COMPARE(lock.sessionLocked(), expected);
    }

    // GNOME's monitor in milliseconds first; else the freedesktop call.
    void idle_data()
    {
        QTest::addColumn<qlonglong>("mutterMs"); // -1: not there
        QTest::addColumn<int>("saverSeconds");   // -1: not there
        QTest::addColumn<qlonglong>("idle");     // -1: cannot tell
        QTest::newRow("GNOME") << 4500ll << -1 << 4ll;
        QTest::newRow("GNOME before freedesktop") << 61000ll << 7 << 61ll;
        QTest::newRow("freedesktop") << -1ll << 7 << 7ll;
        QTest::newRow("neither") << -1ll << -1 << -1ll;
    }
    void idle()
    {
        QFETCH(qlonglong, mutterMs);
        QFETCH(int, saverSeconds);
        QFETCH(qlonglong, idle);
        Desktop desktop;
        MutterIdle mutter;
        ScreenSaver saver;
        if (mutterMs >= 0) {
            mutter.idleMs = qulonglong(mutterMs);
            desktop.offer(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                          QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), &mutter);
        }
        if (saverSeconds >= 0) {
            saver.idle = uint(saverSeconds);
            desktop.offer(ScreenSaverName, ScreenSaverPath, &saver);
        }
        DBusIdle monitor(QDBusConnection::sessionBus());
        const std::optional<qint64> expected = idle < 0 ? std::nullopt : std::optional<qint64>(idle);
        for (int i = 0; i < 5; ++i) {
            monitor.idleSeconds();
            QTest::qWait(50);
        }
        QCOMPARE(monitor.idleSeconds(), expected);
    }
};

QTEST_GUILESS_MAIN(TestDBusActivity)
#include "tst_activity_dbus.moc"
