#include "useractivity.h"

#include <QGuiApplication>

#ifdef Q_OS_WIN
#include "activity_win.h"
#else
#include "activity_dbus.h"
#include "activity_x11.h"
#endif

namespace {

#ifdef Q_OS_WIN
// Do-not-disturb has no public question on Windows; the lock and the screen
// saver show as "no user present" in the shell's answer.
class WindowsSystemActivity final : public SystemActivity
{
public:
    UserActivity activity() override { return {m_windows, m_windows, m_unknown, m_windows}; }

private:
    WindowsActivity m_windows;
    UnknownActivity m_unknown;
};
#else
class FreedesktopActivity final : public SystemActivity
{
public:
    FreedesktopActivity()
        : m_session(QDBusConnection::sessionBus())
        , m_doNotDisturb(m_session)
        , m_lock(m_session, QDBusConnection::systemBus())
    {
        // On X11 the X server answers at once; elsewhere (Wayland) only the
        // session's idle service can, and no program may see the others'
        // windows. An X server without the screen saver extension (XWayland:
        // an X11 program on a Wayland desktop) sees only the input its own
        // windows get: the session's idle service tells the idle time there.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_x11 = std::make_unique<X11Activity>();
        if (!m_x11 || !m_x11->idleSeconds())
            m_dbusIdle = std::make_unique<DBusIdle>(m_session);
    }

    UserActivity activity() override
    {
        IdleMonitor &idle = m_dbusIdle ? static_cast<IdleMonitor &>(*m_dbusIdle) : *m_x11;
        FullScreenMonitor &fullScreen = m_x11 ? static_cast<FullScreenMonitor &>(*m_x11) : m_unknown;
        return {idle, fullScreen, m_doNotDisturb, m_lock, {}};
    }

private:
    QDBusConnection m_session;
    UnknownActivity m_unknown;
    std::unique_ptr<X11Activity> m_x11;
    std::unique_ptr<DBusIdle> m_dbusIdle;
    DBusDoNotDisturb m_doNotDisturb;
    DBusSessionLock m_lock;
};
#endif

} // namespace

std::unique_ptr<SystemActivity> MakeSystemActivity()
{
#ifdef Q_OS_WIN
    return std::make_unique<WindowsSystemActivity>();
#else
    return std::make_unique<FreedesktopActivity>();
#endif
}
