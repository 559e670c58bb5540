#pragma once

#include "logic/tray/trayface.h"
#include "logic/tray/traylogic.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;
class QWidget;

// The program's icon in the notification area, from start-up to the end. It
// shows the main window's icon and the tooltip the reminder clock keeps
// current; a left and a middle click are reported (the controller decides
// what they do), a right click opens the tray menu at the pointer.
class TrayModule : public QObject
{
    Q_OBJECT
public:
    explicit TrayModule(QObject *parent = nullptr);
    ~TrayModule() override;

    // Puts the icon up with owner's window icon and menu as its context menu.
    void AddTrayIcon(QWidget *owner, QMenu *menu);
    // Cut to TrayTipMaxLength; the icon is only updated when the text changed.
    // A tip set before AddTrayIcon is shown once the icon is up.
    void SetTrayTip(const QString &text);
    void RemoveTrayIcon();
    // What the icon shows of the program's state (ui/trayicon.h), in the
    // colours for the panel's darkness; drawn again only when it changed.
    // Until the first, the icon is the owner's window icon.
    void SetTrayFace(const TrayFace &face);
    const std::optional<TrayFace> &face() const { return m_face; }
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
    // A single left click on the icon.
    void clicked();
    // A click with the middle button.
    void middleClicked();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    // Natively on Wayland, where no notification area takes icons (no
    // StatusNotifierWatcher on the bus), Qt's icon would fall back on the X11
    // tray protocol, which cannot work there (and warns that it cannot):
    // the icon is made once an area is there, when available() is asked.
    bool noAreaForIcons() const;
    void makeIcon();

    QPointer<QWidget> m_owner;
    QPointer<QMenu> m_menu;
    static constexpr qint64 AreaAskGapMs = 5000;
    mutable QElapsedTimer m_areaAsked;
    mutable bool m_noArea = false;
    bool m_wanted = false; // AddTrayIcon was asked, RemoveTrayIcon not since
    QSystemTrayIcon *m_icon = nullptr;
    TrayTip m_tip;
    std::optional<TrayFace> m_face;
};
