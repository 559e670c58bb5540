// The desktop's notifications through org.freedesktop.Notifications, against
// a stand-in server on a private session bus (dbus-run-session), reached
// through the bus as a desktop's would be.

#include "platform/notifications_dbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString app;
        uint replaces;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    QList<Call> calls;
    QList<uint> closed;
    uint next = 41;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls << Call{app, replaces, icon, summary, body, actions, hints, timeout};
        return replaces ? replaces : ++next;
    }
    void CloseNotification(uint id)
    {
        closed << id;
        emit NotificationClosed(id, 3);
    }

signals:
    void ActionInvoked(uint id, const QString &key);
    void NotificationClosed(uint id, uint reason);
};

} // namespace

class TestNotificationsDBus : public QObject
{
    Q_OBJECT

private:
    QDBusConnection m_serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
    NotificationServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_serverBus.isConnected());
        QVERIFY(m_serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_server,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(m_serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void init()
    {
        m_server.calls.clear();
        m_server.closed.clear();
    }

    // What the server is given, and the chosen button told back: only the
    // one of the notification shown.
    void shownAndAnswered()
    {
        DBusNotifications notifications(QDBusConnection::sessionBus(), QStringLiteral("quellmor"));
        QSignalSpy chosen(&notifications, &DesktopNotifications::actionInvoked);
        QSignalSpy dismissed(&notifications, &DesktopNotifications::dismissed);
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        notifications.notify(QStringLiteral("该远眺了"), QStringLiteral("看看远处吧"),
                             {{QStringLiteral("start"), QStringLiteral("开始远眺")},
                              {QStringLiteral("later"), QStringLiteral("稍后提醒")}});
        QTRY_COMPARE(m_server.calls.size(), 1);
        const NotificationServer::Call call = m_server.calls.first();
        QCOMPARE(call.app, QGuiApplication::applicationDisplayName());
        QCOMPARE(call.replaces, 0u);
        QCOMPARE(call.icon, QStringLiteral("quellmor"));
        QCOMPARE(call.summary, QStringLiteral("该远眺了"));
        QCOMPARE(call.body, QStringLiteral("看看远处吧"));
        QCOMPARE(call.actions, (QStringList{"start", "开始远眺", "later", "稍后提醒"}));
        QCOMPARE(call.hints.value(QStringLiteral("resident")).toBool(), true);
        QCOMPARE(call.timeout, 0);
        const uint id = m_server.next;
        // On the desktop once the server has answered.
        QTRY_COMPARE(shown.size(), 1);

        // Another program's notification: not ours.
        emit m_server.ActionInvoked(id + 100, QStringLiteral("start"));
        emit m_server.ActionInvoked(id, QStringLiteral("later"));
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("later"));

        // A second one takes the first one's place.
        notifications.notify(QStringLiteral("b"), QStringLiteral("c"), {});
        QTRY_COMPARE(m_server.calls.size(), 2);
        QCOMPARE(m_server.calls.last().replaces, id);
        QCOMPARE(m_server.calls.last().actions, QStringList());

        // Closed by the user: told; by the program: not told.
        emit m_server.NotificationClosed(id, 2);
        QTRY_COMPARE(dismissed.size(), 1);
        notifications.notify(QStringLiteral("d"), QString(), {});
        QTRY_COMPARE(m_server.calls.size(), 3);
        QTest::qWait(50); // the server's id has come back
        notifications.withdraw();
        QTRY_COMPARE(m_server.closed, QList<uint>{m_server.next});
        QTest::qWait(100);
        QCOMPARE(dismissed.size(), 1);
        QCOMPARE(chosen.size(), 1);
    }

    // Withdrawn before the server answered: closed once it does.
    void withdrawnBeforeTheAnswer()
    {
        DBusNotifications notifications(QDBusConnection::sessionBus(), QStringLiteral("quellmor"));
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        notifications.notify(QStringLiteral("a"), QString(), {});
        notifications.withdraw();
        QTRY_COMPARE(m_server.calls.size(), 1);
        QTRY_COMPARE(m_server.closed, QList<uint>{m_server.next});
        // Never on the desktop for the program.
        QCOMPARE(shown.size(), 0);
    }

    // Nobody serving notifications: the one asked for fails, and is told;
    // a server that comes is told too, so that it can be asked again.
    void failedWithoutAServer()
    {
        QVERIFY(m_serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        DBusNotifications notifications(QDBusConnection::sessionBus(), QStringLiteral("quellmor"));
        QSignalSpy shown(&notifications, &DesktopNotifications::shown);
        QSignalSpy failed(&notifications, &DesktopNotifications::failed);
        QSignalSpy appeared(&notifications, &DesktopNotifications::serverAppeared);
        notifications.notify(QStringLiteral("a"), QString(), {});
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(shown.size(), 0);
        QVERIFY(m_serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QTRY_COMPARE(appeared.size(), 1);
        notifications.notify(QStringLiteral("a"), QString(), {});
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(failed.size(), 1);
    }

    // The notification area on Wayland: a StatusNotifierWatcher on the bus.
    void statusNotifierHost()
    {
        QVERIFY(!StatusNotifierHostPresent());
        QVERIFY(m_serverBus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        QVERIFY(StatusNotifierHostPresent());
        QVERIFY(m_serverBus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        QTRY_VERIFY(!StatusNotifierHostPresent());
    }
};

QTEST_GUILESS_MAIN(TestNotificationsDBus)
#include "tst_notifications_dbus.moc"
