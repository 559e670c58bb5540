#pragma once

#include "logic/tray/traylogic.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

struct AppState;
class QMenu;
class QWidget;

// The program's icon in the notification area, from start-up to the end. It
// shows the main window's icon and the tooltip the reminder clock keeps
// current; a left click asks the main window to show or hide itself, a right
// click opens the tray menu at the pointer.
class TrayModule : public QObject
{
    Q_OBJECT
public:
    // state: read for ConfigOpen at each click.
    explicit TrayModule(const AppState &state, QObject *parent = nullptr);
    ~TrayModule() override;

    // Puts the icon up with owner's window icon and menu as its context menu.
    // The owner's state (minimized, visible) decides what a left click does.
    void AddTrayIcon(QWidget *owner, QMenu *menu);
    // Cut to TrayTipMaxLength; the icon is only updated when the text changed.
    // A tip set before AddTrayIcon is shown once the icon is up.
    void SetTrayTip(const QString &text);
    void RemoveTrayIcon();
    // A balloon message from the icon; false when there is no icon or no
    // notification area to show it.
    bool ShowMessage(const QString &title, const QString &text);

    // Whether a notification area is there to hold the icon. Without one the
    // main window must minimize instead of hiding, or it could not be reached.
    // Cheap enough to ask at every hide; the icon itself reappears by itself
    // when a notification area starts later.
    bool available() const;

    const QString &tip() const { return m_tip.text(); }

signals:
    // A left click decided the main window comes back (the main window runs
    // its show path: run log, pop-up closed, restored, comStart focused).
    void showRequested();
    // A left click decided the main window goes to the tray.
    void hideRequested();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    const AppState &m_state;
    QPointer<QWidget> m_owner;
    QSystemTrayIcon *m_icon = nullptr;
    TrayTip m_tip;
};
