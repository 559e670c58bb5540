#include "traymodule.h"

#include "platform/notifications.h"
#include "ui/trayicon.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QWidget>

TrayModule::TrayModule(QObject *parent)
    : QObject(parent)
{}

TrayModule::~TrayModule()
{
    RemoveTrayIcon();
}

void TrayModule::AddTrayIcon(QWidget *owner, QMenu *menu)
{
    RemoveTrayIcon();
    m_owner = owner;
    m_menu = menu;
    m_wanted = true;
    if (!noAreaForIcons())
        makeIcon();
}

bool TrayModule::noAreaForIcons() const
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    // A question on the bus: asked again at most every few seconds.
    if (!m_areaAsked.isValid() || m_areaAsked.hasExpired(AreaAskGapMs)) {
        m_areaAsked.start();
        m_noArea = !StatusNotifierHostPresent();
    }
    return m_noArea;
}

void TrayModule::makeIcon()
{
    m_icon = new QSystemTrayIcon(m_face ? TrayIconFor(*m_face) : m_owner ? m_owner->windowIcon() : QIcon(), this);
    m_icon->setObjectName(QStringLiteral("trayIcon"));
    // The context menu is the portable way to a right-click menu at the
    // pointer: Qt opens it itself on every platform and tray protocol.
    if (m_menu)
        m_icon->setContextMenu(m_menu);
    if (!m_tip.text().isEmpty())
        m_icon->setToolTip(m_tip.text());
    connect(m_icon, &QSystemTrayIcon::activated, this, &TrayModule::onActivated);
    m_icon->show();
}

void TrayModule::SetTrayTip(const QString &text)
{
    if (m_tip.update(text) && m_icon)
        m_icon->setToolTip(m_tip.text());
}

void TrayModule::SetTrayFace(const TrayFace &face)
{
    // The panel is taken to be as dark as the desktop's windows.
    TrayFace shown = face;
    shown.darkPanel = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (m_face == shown)
        return;
    m_face = shown;
    if (m_icon)
        m_icon->setIcon(TrayIconFor(shown));
}

void TrayModule::RemoveTrayIcon()
{
    m_wanted = false;
    if (!m_icon)
        return;
    m_icon->hide();
    // Exit can be chosen from the icon's own menu: delete it once that is done.
    m_icon->deleteLater();
    m_icon = nullptr;
}

bool TrayModule::ShowMessage(const QString &title, const QString &text)
{
    if (!m_icon || !available())
        return false;
    m_icon->showMessage(title, text, QSystemTrayIcon::Warning, 15000);
    return true;
}

bool TrayModule::available() const
{
    if (m_wanted && !m_icon) {
        if (noAreaForIcons())
            return false;
        const_cast<TrayModule *>(this)->makeIcon();
    }
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayModule::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only the single click counts. A double click also brings a Trigger
    // first, so it toggles once instead of flashing the window up and away.
    if (reason == QSystemTrayIcon::Trigger && m_owner)
        emit clicked();
    else if (reason == QSystemTrayIcon::MiddleClick && m_owner)
        emit middleClicked();
}
