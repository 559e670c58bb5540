#include "connectivity_nm.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <atomic>

namespace {

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
// NetworkManager's NMState values that mean no network at all.
constexpr uint Disconnected = 20;
constexpr uint Disconnecting = 30;

} // namespace

NetworkManagerConnectivity::NetworkManagerConnectivity(QString busAddress)
    : m_busAddress(std::move(busAddress))
{}

bool NetworkManagerConnectivity::isOnline() const
{
    // A connection of its own for the one question, closed after it: the
    // question comes once at the start and before a download, and the
    // program has no other business on the system bus.
    static std::atomic<int> asked{0};
    const QString name = QStringLiteral("quellmor-network-state-%1").arg(++asked);
    bool online = true;
    {
        QDBusConnection bus = m_busAddress.isEmpty()
                                  ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                                  : QDBusConnection::connectToBus(m_busAddress, name);
        if (bus.isConnected()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/NetworkManager"),
                                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                                              QStringLiteral("Get"));
            ask << Service << QStringLiteral("State");
            // Asked of a running one only, never started for the question.
            ask.setAutoStartService(false);
            const QDBusMessage reply = bus.call(ask, QDBus::Block, ReplyTimeoutMs);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                const QVariant state = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
                bool isNumber = false;
                const uint value = state.toUInt(&isNumber);
                online = !isNumber || (value != Disconnected && value != Disconnecting);
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return online;
}
