// Whether the machine is online, from a stand-in NetworkManager on a private
// bus (run under dbus-run-session; the session bus stands for the system
// bus). The stand-in answers from a thread of its own, as the real service
// answers from its own process while the program waits for the reply.

#include "platform/connectivity_nm.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

namespace {

const QString Name = QStringLiteral("org.freedesktop.NetworkManager");
const QString Path = QStringLiteral("/org/freedesktop/NetworkManager");

class NetworkManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
public:
    explicit NetworkManager(uint state)
        : m_state(state)
    {}
    uint state() const { return m_state; }

private:
    uint m_state;
};

// One that has the name and never answers.
class Silent final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

// The stand-in on a connection of its own, its object living in a thread of
// its own.
class Service
{
public:
    explicit Service(QObject *object, bool isVirtual = false)
        : m_object(object)
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in")))
    {
        m_object->moveToThread(&m_thread);
        m_thread.start();
        m_registered = m_bus.registerService(Name) &&
                       (isVirtual ? m_bus.registerVirtualObject(Path, static_cast<QDBusVirtualObject *>(m_object))
                                  : m_bus.registerObject(Path, m_object, QDBusConnection::ExportAllProperties));
    }
    ~Service()
    {
        m_bus.unregisterObject(Path);
        m_bus.unregisterService(Name);
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
        m_thread.quit();
        m_thread.wait();
        delete m_object;
    }
    bool registered() const { return m_registered; }

private:
    QObject *m_object;
    QThread m_thread;
    QDBusConnection m_bus;
    bool m_registered = false;
};

QString BusAddress()
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

class TestConnectivityNm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(!BusAddress().isEmpty(), "run under dbus-run-session"); }

    // NetworkManager's states: only "disconnected" and "disconnecting" are
    // offline; a local-only network may still reach a data server inside
    // it, and connecting or unknown is no reason to give up.
    void stateOfTheNetworkManager_data()
    {
        QTest::addColumn<uint>("state");
        QTest::addColumn<bool>("online");
        QTest::newRow("unknown") << 0u << true;
        QTest::newRow("asleep") << 10u << true;
        QTest::newRow("disconnected") << 20u << false;
        QTest::newRow("disconnecting") << 30u << false;
        QTest::newRow("connecting") << 40u << true;
        QTest::newRow("local network only") << 50u << true;
        QTest::newRow("site") << 60u << true;
        QTest::newRow("global") << 70u << true;
    }
    void stateOfTheNetworkManager()
    {
        QFETCH(uint, state);
        QFETCH(bool, online);
        Service service(new NetworkManager(state));
        QVERIFY(service.registered());
        NetworkManagerConnectivity connectivity(BusAddress());
        QCOMPARE(connectivity.isOnline(), online);
        // Asked again, again from the bus, on a new connection each time.
        QCOMPARE(connectivity.isOnline(), online);
    }

    // The answer follows the service from one question to the next.
    void followsChanges()
    {
        NetworkManagerConnectivity connectivity(BusAddress());
        {
            Service service(new NetworkManager(20));
            QVERIFY(service.registered());
            QCOMPARE(connectivity.isOnline(), false);
        }
        Service service(new NetworkManager(70));
        QVERIFY(service.registered());
        QCOMPARE(connectivity.isOnline(), true);
    }

    // No network manager, one that does not answer, and no bus at all:
    // online, and never a long wait.
    void nothingToAskIsOnline()
    {
        QElapsedTimer took;
        took.start();
        QVERIFY(NetworkManagerConnectivity(BusAddress()).isOnline());
        QVERIFY(NetworkManagerConnectivity(QStringLiteral("unix:path=/nonexistent/bus")).isOnline());
        {
            Service service(new Silent, true);
            QVERIFY(service.registered());
            QVERIFY(NetworkManagerConnectivity(BusAddress()).isOnline());
        }
        QVERIFY2(took.elapsed() < 3 * NetworkManagerConnectivity::ReplyTimeoutMs,
                 qPrintable(QString::number(took.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestConnectivityNm)
#include "tst_connectivity_nm.moc"
