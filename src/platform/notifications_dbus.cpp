/*
 * Shows desktop notifications through org.freedesktop.Notifications on the given bus with
 * asynchronous calls, and turns the server's ActionInvoked and NotificationClosed signals into the
 * base class's signals. m_asked numbers each request, and a reply counts only while no later
 * notify or withdraw has raised it. m_shown holds the server's id of the current notification,
 * with 0 meaning none. Each Notify passes that id as the one to replace, and the slots use it to
 * filter signals.
 */
#include "notifications_dbus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DBusNotifications::DBusNotifications(QDBusConnection bus, QString icon)
    : m_bus(std::move(bus))
    , m_icon(std::move(icon))
{
    // These signals arrive for every program's notifications on the bus, so the slots keep only
    // the id in m_shown.
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    // Lets the owner ask again after failed() once a server registers on the bus.
    auto *server = new QDBusServiceWatcher(Service, m_bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(server, &QDBusServiceWatcher::serviceRegistered, this, &DesktopNotifications::serverAppeared);
}

DBusNotifications::~DBusNotifications()
{
    // Closes the notification on the server, so the desktop does not keep showing it after this
    // object is gone.
    withdraw();
}

void DBusNotifications::notify(const QString &title, const QString &body, const QList<Action> &actions)
{
    QStringList pairs;
    for (const Action &action : actions)
        pairs << action.key << action.label;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    // Stays until answered, where the server keeps such ones.
    hints.insert(QStringLiteral("resident"), true);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // Argument order is the specification's: application name, id to replace (m_shown, or 0 for a
    // new one), icon, summary, body, flat key/label action list, hints, timeout.
    call << QGuiApplication::applicationDisplayName() << m_shown << m_icon << title << body << pairs << hints
         << int(0); // never expires by itself
    // For example, notify raises m_asked to 1 and withdraw raises it to 2 before the reply
    // arrives; that reply carries asked 1, so its notification is closed instead of kept.
    const quint64 asked = ++m_asked;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            // No server (NameHasNoOwner), a refusal, or no answer in time:
            // told once, unless a later notification took its place.
            if (asked == m_asked) {
                qWarning("quellmor: a notification could not be shown: %s",
                         qPrintable(reply.error().message()));
                emit failed();
            }
            return;
        }
        if (asked == m_asked) {
            m_shown = reply.value();
            emit shown();
        } else // withdrawn or replaced meanwhile
            m_bus.asyncCall(
                QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"))
                << reply.value());
    });
}

void DBusNotifications::withdraw()
{
    // Raised even when nothing is shown, so that a reply still in flight is treated as stale and
    // closed.
    ++m_asked;
    if (!m_shown)
        return;
    m_bus.asyncCall(QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"))
                    << m_shown);
    m_shown = 0;
}

void DBusNotifications::onActionInvoked(uint id, const QString &key)
{
    // A 0 id is ignored, so that it never matches m_shown when no notification is shown.
    if (!id || id != m_shown)
        return;
    emit actionInvoked(key);
}

void DBusNotifications::onClosed(uint id, uint reason)
{
    if (!id || id != m_shown)
        return;
    // Cleared, so that a later withdraw does not close an id the server has already dropped.
    m_shown = 0;
    // 3: closed by CloseNotification, which is ours.
    if (reason != 3)
        emit dismissed();
}

std::unique_ptr<DesktopNotifications> MakeDesktopNotifications(const QString &icon)
{
    return std::make_unique<DBusNotifications>(QDBusConnection::sessionBus(), icon);
}

bool StatusNotifierHostPresent()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}
