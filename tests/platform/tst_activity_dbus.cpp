// The bus answers against a private session bus (dbus-run-session), with
// stand-ins for the desktop's services registered on a connection of their
// own, as another process would.

#include "platform/activity_dbus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMap>
#include <QDBusPendingCallWatcher>
#include <QTest>
#include <QTimer>

#include <memory>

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
Q_SIGNALS:
    void ActiveChanged(bool active);
};

// GNOME's idle monitor with its watches: numbered from where it is told, a
// user-active watch gone once fired, as Mutter's.
class MutterIdle : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public:
    explicit MutterIdle(uint firstId = 1)
        : m_next(firstId)
    {}
    qulonglong idleMs = 0;
    bool refuse = false;
    QList<uint> userActive;             // the user-active watches set
    QMap<uint, qulonglong> idleWatches; // their lengths in milliseconds
    QList<uint> removed;
    int added = 0;
    // Input: every user-active watch fires, once.
    void input()
    {
        for (uint id : std::exchange(userActive, {}))
            Q_EMIT WatchFired(id);
    }
    // The idle time reaches a watch's length: it fires, and stays.
    void idleFor(qulonglong ms)
    {
        for (auto it = idleWatches.cbegin(); it != idleWatches.cend(); ++it)
            if (it.value() == ms)
                Q_EMIT WatchFired(it.key());
    }
public Q_SLOTS:
    qulonglong GetIdletime() { return idleMs; }
    uint AddUserActiveWatch()
    {
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("no"));
            return 0;
        }
        ++added;
        userActive << m_next;
        return answer(m_next++);
    }
    uint AddIdleWatch(qulonglong ms)
    {
        ++added;
        idleWatches.insert(m_next, ms);
        return answer(m_next++);
    }
    void RemoveWatch(uint id)
    {
        removed << id;
        userActive.removeAll(id);
        idleWatches.remove(id);
    }
Q_SIGNALS:
    void WatchFired(uint id);

public:
    int answerAfterMs = 0; // a shell busy starting up answers late

private:
    uint answer(uint id)
    {
        if (answerAfterMs > 0) {
            setDelayedReply(true);
            QTimer::singleShot(answerAfterMs,
                               [bus = connection(), reply = message().createReply(id)]() mutable { bus.send(reply); });
        }
        return id;
    }
    uint m_next;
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
    explicit Desktop(const QString &name = QStringLiteral("desktop"))
        : m_name(name)
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name))
    {}
    ~Desktop()
    {
        for (const auto &[service, path] : m_registered) {
            m_bus.unregisterObject(path);
            m_bus.unregisterService(service);
        }
        QDBusConnection::disconnectFromBus(m_name);
    }
    // Taking the name from its owner is how a new desktop shell replaces the
    // running one; the owner must have allowed it.
    enum class Name { Own, Replaceable, Replace };
    void offer(const QString &service, const QString &path, QObject *object, Name name = Name::Own)
    {
        if (name == Name::Own) {
            QVERIFY(m_bus.registerService(service));
        } else {
            const auto reply = m_bus.interface()->registerService(service,
                                                                  name == Name::Replace
                                                                      ? QDBusConnectionInterface::ReplaceExistingService
                                                                      : QDBusConnectionInterface::DontQueueService,
                                                                  QDBusConnectionInterface::AllowReplacement);
            QCOMPARE(reply.value(), QDBusConnectionInterface::ServiceRegistered);
        }
        QVERIFY(m_bus.registerObject(path, object,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                         QDBusConnection::ExportAllSignals));
        m_registered.append({service, path});
    }
    // A signal from the desktop's connection.
    void send(const QDBusMessage &signal) { QVERIFY(m_bus.send(signal)); }
    void offerSilent(const QString &service, const QString &path, Silent *object)
    {
        QVERIFY(m_bus.registerService(service));
        QVERIFY(m_bus.registerVirtualObject(path, object));
        m_registered.append({service, path});
    }

private:
    QString m_name;
    QDBusConnection m_bus;
    QList<std::pair<QString, QString>> m_registered;
};

const QString NotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString ScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString MutterName = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");

// Asked as the logic does, until the monitor has heard who owns the name.
bool Watching(DBusIdle &monitor, int *told)
{
    for (int i = 0; i < 100; ++i) {
        if (monitor.watchReturn([told] { ++*told; }))
            return true;
        QTest::qWait(10);
    }
    return false;
}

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
        desktop.offer(QStringLiteral("org.freedesktop.portal.Desktop"),
                      QStringLiteral("/org/freedesktop/portal/desktop"), &portal);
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
        desktop.offer(QStringLiteral("org.freedesktop.portal.Desktop"),
                      QStringLiteral("/org/freedesktop/portal/desktop"), &portal);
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

    // The lock's changes are told as the desktop signals them (the screen
    // saver's ActiveChanged, logind's PropertiesChanged from the session's
    // own path, either service coming or going), each once, with the new
    // answer given; a signal that changes no answer tells nothing.
    void lockChangesTold()
    {
        Desktop desktop;
        ScreenSaver saver;
        LogindSession session;
        const QString logindName = QStringLiteral("org.freedesktop.login1");
        desktop.offer(logindName, QStringLiteral("/org/freedesktop/login1/session/auto"), &session);
        DBusSessionLock lock(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
        int told = 0;
        QVERIFY(lock.watchChanges([&told] { ++told; }));
        // The first answer is news too: before it, the lock was not known.
        lock.sessionLocked();
        QTRY_COMPARE(told, 1);
        QCOMPARE(lock.sessionLocked(), std::optional<bool>(false));
        told = 0;

        const auto logindSays = [&](bool locked) {
            session.locked = locked;
            QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1/session/_32"),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("PropertiesChanged"));
            changed << QStringLiteral("org.freedesktop.login1.Session")
                    << QVariantMap{{QStringLiteral("LockedHint"), locked}} << QStringList();
            desktop.send(changed);
        };
        logindSays(true);
        QTRY_COMPARE(told, 1);
        QCOMPARE(lock.sessionLocked(), std::optional<bool>(true));
        logindSays(true);
        QTest::qWait(300);
        QCOMPARE(told, 1);
        logindSays(false);
        QTRY_COMPARE(told, 2);
        QCOMPARE(lock.sessionLocked(), std::optional<bool>(false));

        // A screen saver started after the program, already on.
        saver.active = true;
        desktop.offer(ScreenSaverName, ScreenSaverPath, &saver);
        QTRY_COMPARE(told, 3);
        QCOMPARE(lock.sessionLocked(), std::optional<bool>(true));
        saver.active = false;
        Q_EMIT saver.ActiveChanged(false);
        QTRY_COMPARE(told, 4);
        QCOMPARE(lock.sessionLocked(), std::optional<bool>(false));
        // A signal of another interface's properties is not the lock's (the
        // question the last look sent answered first).
        QTest::qWait(300);
        session.locked = true;
        QDBusMessage other = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1/session/_32"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("PropertiesChanged"));
        other << QStringLiteral("org.freedesktop.login1.User") << QVariantMap{{QStringLiteral("State"), QString()}}
              << QStringList();
        desktop.send(other);
        QTest::qWait(300);
        QCOMPARE(told, 4);
    }

    // Without a bus the lock cannot be told, now or later: its answer never
    // changes, and nothing need be asked again.
    void lockChangesWithoutBus()
    {
        QDBusConnection none(QStringLiteral("none"));
        DBusSessionLock lock(none, none);
        int told = 0;
        QVERIFY(lock.watchChanges([&told] { ++told; }));
        QCOMPARE(lock.sessionLocked(), std::nullopt);
        QTest::qWait(100);
        QCOMPARE(lock.sessionLocked(), std::nullopt);
        QCOMPARE(told, 0);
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

    // The monitor's user-active watch: set once however often asked, told
    // once by the first input, and taken away when no longer wanted.
    void returnWatchTellsOnce()
    {
        Desktop desktop;
        MutterIdle mutter;
        desktop.offer(MutterName, MutterPath, &mutter);
        auto monitor = std::make_unique<DBusIdle>(QDBusConnection::sessionBus());
        int told = 0;
        QVERIFY(Watching(*monitor, &told));
        QVERIFY(monitor->watchReturn([&told] { ++told; }));
        QTRY_COMPARE(mutter.userActive.size(), 1);
        QTest::qWait(100);
        QCOMPARE(mutter.added, 1);
        QCOMPARE(told, 0);
        mutter.input();
        QTRY_COMPARE(told, 1);
        mutter.input();
        QTest::qWait(100);
        QCOMPARE(told, 1);

        // Set again, then the monitor goes: the watch is removed.
        QVERIFY(monitor->watchReturn([&told] { ++told; }));
        QTRY_COMPARE(mutter.userActive.size(), 1);
        const uint id = mutter.userActive.first();
        // The monitor knows the watch's number once the answer has come: a
        // question to the same service after it is answered after it.
        QDBusPendingCallWatcher after(QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(MutterName, MutterPath, MutterName, QStringLiteral("GetIdletime"))));
        QTRY_VERIFY(after.isFinished());
        QCoreApplication::processEvents();
        monitor.reset();
        QTRY_COMPARE(mutter.removed, QList<uint>{id});
        QCOMPARE(told, 1);
    }

    // Another program naming the watch's number is not heard, whether it
    // sends to all or to this program alone.
    void watchFiredFromAnotherIgnored_data()
    {
        QTest::addColumn<bool>("targeted");
        QTest::newRow("to all") << false;
        QTest::newRow("to this program") << true;
    }
    void watchFiredFromAnotherIgnored()
    {
        QFETCH(bool, targeted);
        Desktop desktop;
        MutterIdle mutter;
        desktop.offer(MutterName, MutterPath, &mutter);
        Desktop other(QStringLiteral("other"));
        DBusIdle monitor(QDBusConnection::sessionBus());
        int told = 0;
        QVERIFY(Watching(monitor, &told));
        QTRY_COMPARE(mutter.userActive.size(), 1);
        const uint id = mutter.userActive.first();

        QDBusMessage forged =
            targeted ? QDBusMessage::createTargetedSignal(QDBusConnection::sessionBus().baseService(), MutterPath,
                                                          MutterName, QStringLiteral("WatchFired"))
                     : QDBusMessage::createSignal(MutterPath, MutterName, QStringLiteral("WatchFired"));
        forged << id;
        QVERIFY(QDBusConnection(QStringLiteral("other")).send(forged));
        QTest::qWait(200);
        QCOMPARE(told, 0);
        mutter.input();
        QTRY_COMPARE(told, 1);
    }

    // No monitor on the bus, or one that refuses the watch: the logic is
    // told to read the idle time itself.
    void noWatch_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no monitor") << false;
        QTest::newRow("watch refused") << true;
    }
    void noWatch()
    {
        QFETCH(bool, present);
        Desktop desktop;
        MutterIdle mutter;
        mutter.refuse = true;
        if (present)
            desktop.offer(MutterName, MutterPath, &mutter);
        DBusIdle monitor(QDBusConnection::sessionBus());
        int told = 0;
        if (!present) {
            QTest::qWait(200);
            QVERIFY(!monitor.watchReturn([&told] { ++told; }));
            QCOMPARE(told, 0);
            return;
        }
        QVERIFY(Watching(monitor, &told));
        QTRY_COMPARE(told, 1); // refused: read the idle time again
        QVERIFY(!monitor.watchReturn([&told] { ++told; }));
        QTest::qWait(100);
        QCOMPARE(told, 1);
    }

    // The monitor leaves (the shell stops): the watch is gone, and the logic
    // is told at once; one that comes back is watched again.
    void monitorRestarts()
    {
        int told = 0;
        DBusIdle monitor(QDBusConnection::sessionBus());
        {
            Desktop desktop(QStringLiteral("first shell"));
            MutterIdle mutter;
            desktop.offer(MutterName, MutterPath, &mutter);
            QVERIFY(Watching(monitor, &told));
            QTRY_COMPARE(mutter.userActive.size(), 1);
        }
        QTRY_COMPARE(told, 1);
        QVERIFY(!monitor.watchReturn([&told] { ++told; }));

        Desktop desktop(QStringLiteral("second shell"));
        MutterIdle mutter;
        desktop.offer(MutterName, MutterPath, &mutter);
        QVERIFY(Watching(monitor, &told));
        QTRY_COMPARE(mutter.userActive.size(), 1);
        mutter.input();
        QTRY_COMPARE(told, 2);
    }

    // A new shell takes the name from the running one: the watches are set
    // on the new one, and the old one's firing, even with the same numbers,
    // is not heard.
    void monitorReplaced()
    {
        Desktop old(QStringLiteral("old shell"));
        MutterIdle oldMutter(7);
        old.offer(MutterName, MutterPath, &oldMutter, Desktop::Name::Replaceable);
        DBusIdle monitor(QDBusConnection::sessionBus());
        int told = 0;
        int reached = 0;
        QVERIFY(Watching(monitor, &told));
        QVERIFY(monitor.watchIdle(300, [&reached] { ++reached; }));
        QTRY_COMPARE(oldMutter.userActive, QList<uint>{7});
        QTRY_COMPARE(oldMutter.idleWatches, (QMap<uint, qulonglong>{{8, 300000}}));

        Desktop replacing(QStringLiteral("new shell"));
        MutterIdle newMutter(7);
        replacing.offer(MutterName, MutterPath, &newMutter, Desktop::Name::Replace);
        QTRY_COMPARE(newMutter.added, 2);
        QCOMPARE(newMutter.userActive.size(), 1);
        QCOMPARE(newMutter.idleWatches.values(), QList<qulonglong>{300000});
        oldMutter.input();
        oldMutter.idleFor(300000);
        QTest::qWait(200);
        QCOMPARE(told, 0);
        QCOMPARE(reached, 0);
        QVERIFY(monitor.watchReturn([&told] { ++told; }));
        newMutter.input();
        QTRY_COMPARE(told, 1);
        newMutter.idleFor(300000);
        QTRY_COMPARE(reached, 1);
        QCOMPARE(newMutter.added, 2);
    }

    // A monitor that answers late has set the watches all the same, and
    // has not refused them.
    void lateAnswer()
    {
        Desktop desktop;
        MutterIdle mutter;
        mutter.answerAfterMs = DBusQuestion::ReplyTimeoutMs + 500;
        desktop.offer(MutterName, MutterPath, &mutter);
        DBusIdle monitor(QDBusConnection::sessionBus());
        int reached = 0;
        int told = 0;
        QVERIFY(QTest::qWaitFor([&] { return monitor.watchIdle(300, [&reached] { ++reached; }); }));
        QVERIFY(monitor.watchReturn([&told] { ++told; }));
        QTest::qWait(mutter.answerAfterMs + 300);
        QCOMPARE(reached, 0);
        QCOMPARE(told, 0);
        mutter.idleFor(300000);
        mutter.input();
        QTRY_COMPARE(reached, 1);
        QTRY_COMPARE(told, 1);
        QVERIFY(monitor.watchReturn([&told] { ++told; }));
    }

    // The idle watch: told once as the idle time reaches its length (the
    // monitor's watch is then taken away), set again for another length (the
    // one before taken away), taken away by an empty call.
    void idleWatch()
    {
        Desktop desktop;
        MutterIdle mutter;
        desktop.offer(MutterName, MutterPath, &mutter);
        DBusIdle monitor(QDBusConnection::sessionBus());
        int reached = 0;
        QVERIFY(QTest::qWaitFor([&] { return monitor.watchIdle(300, [&reached] { ++reached; }); }));
        QTRY_COMPARE(mutter.idleWatches.values(), QList<qulonglong>{300000});
        const uint first = mutter.idleWatches.firstKey();
        mutter.idleFor(300000);
        QTRY_COMPARE(reached, 1);
        QTRY_COMPARE(mutter.removed, QList<uint>{first});
        mutter.idleWatches.insert(first, 300000); // a late firing of the same watch
        mutter.idleFor(300000);
        QTest::qWait(100);
        QCOMPARE(reached, 1);
        mutter.idleWatches.clear();

        QVERIFY(monitor.watchIdle(120, [&reached] { reached += 10; }));
        QTRY_COMPARE(mutter.idleWatches.values(), QList<qulonglong>{120000});
        QVERIFY(monitor.watchIdle(600, [&reached] { reached += 100; }));
        QTRY_COMPARE(mutter.idleWatches.values(), QList<qulonglong>{600000});
        mutter.idleFor(120000);
        mutter.idleFor(600000);
        QTRY_COMPARE(reached, 101);
        QVERIFY(monitor.watchIdle(60, [&reached] { ++reached; }));
        QTRY_COMPARE(mutter.idleWatches.size(), 1);
        monitor.watchIdle(0, {});
        QTRY_COMPARE(mutter.idleWatches.size(), 0);
        QTest::qWait(100);
        QCOMPARE(reached, 101);
    }
};

QTEST_GUILESS_MAIN(TestDBusActivity)
#include "tst_activity_dbus.moc"
