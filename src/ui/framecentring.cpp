/*
 * Centres a window on the primary screen, over the whole screen or its available area, by its
 * outer frame size. The object is parented to the window and filters its events. After a show, and
 * only until it has done so once, it waits briefly and re-centres if the window manager has added
 * a frame.
 */
#include "framecentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

FrameCentring::FrameCentring(QWidget *window, Area area)
    : QObject(window)
    , m_window(window)
    , m_area(area)
{
    window->installEventFilter(this);
}

void FrameCentring::centre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = m_area == Area::Screen ? screen->geometry() : screen->availableGeometry();
    const QSize outer = m_window->frameGeometry().size();
    // move() places the frame's top-left corner on a framed window.
    m_window->move(s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2);
}

bool FrameCentring::eventFilter(QObject *watched, QEvent *event)
{
    // Each show before the first framed centring schedules a check, and the flag is set inside the
    // check so that only one of them acts. When the frame size still equals the inner size, no
    // frame was added and the earlier centring stands.
    if (watched == m_window && event->type() == QEvent::Show && !m_centredWithFrame && !m_window->isMinimized()) {
        QTimer::singleShot(50, this, [this] {
            if (m_centredWithFrame || !m_window->isVisible() || m_window->isMinimized())
                return;
            m_centredWithFrame = true;
            if (m_window->frameGeometry().size() != m_window->size())
                centre();
        });
    }
    return QObject::eventFilter(watched, event);
}
