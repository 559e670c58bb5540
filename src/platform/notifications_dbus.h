#pragma once

#include "platform/notifications.h"

#include <QDBusConnection>

// DesktopNotifications through org.freedesktop.Notifications on a bus.
class DBusNotifications final : public DesktopNotifications
{
    Q_OBJECT

public:
    DBusNotifications(QDBusConnection bus, QString icon);
    ~DBusNotifications() override;

    void notify(const QString &title, const QString &body, const QList<Action> &actions) override;
    void withdraw() override;

private slots:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QString m_icon;
    uint m_shown = 0;    // the server's id of the notification shown
    quint64 m_asked = 0; // notifications asked for, the last one's number
};
