#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// The desktop's notifications (a bubble in a corner or in the desktop's
// list), for what would otherwise come as a window of the program's own
// where a window cannot reach the user. One notification at a time: a new
// one takes the place of the one before.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        QString key;   // told back when chosen
        QString label; // the button's text
    };

    // Shows the notification with the program's icon and these buttons.
    virtual void notify(const QString &title, const QString &body, const QList<Action> &actions) = 0;
    // Takes the notification away, if it is still there.
    virtual void withdraw() = 0;

signals:
    // The notification asked for last is on the desktop (the server took
    // it); a notification shown where nobody serves them never is.
    void shown();
    // The notification asked for last could not be shown: nobody serves
    // notifications on the bus, or the server refused or never answered.
    void failed();
    // A server of notifications came on the bus (after none, or another):
    // one that failed may be asked for again.
    void serverAppeared();
    // The user chose one of the notification's buttons.
    void actionInvoked(const QString &key);
    // The notification went without a button chosen: closed by the user or
    // expired.
    void dismissed();
};

// org.freedesktop.Notifications on the session bus (GNOME Shell, Plasma,
// mako, dunst ...), with `icon` as the program's icon name; nothing is shown
// where nobody serves it.
std::unique_ptr<DesktopNotifications> MakeDesktopNotifications(const QString &icon);

// Whether the desktop has a notification area for the icons of programs on
// Wayland, where Qt's tray icon is a StatusNotifierItem: whether
// org.kde.StatusNotifierWatcher is on the session bus (not on GNOME without
// an extension).
bool StatusNotifierHostPresent();
