// MakeWaylandIdle and MakeWaylandFullScreen: natively on Wayland, the
// monitors from the plug-in quellmor_wayland (waylandplugin.h) in the
// plugins folder beside the executable, loaded at the first and kept for the
// program's life; the idle time also for an X11 program in a Wayland
// session (XWayland); on an X desktop none, and the plug-in is never loaded.

#include "platform/fullscreen_wayland.h"
#include "platform/idle_wayland.h"

#ifdef QUELLMOR_WAYLAND_PLUGIN

#include "platform/pluginfactory.h"
#include "platform/waylandplugin.h"
#include "platform/waylandsession.h"

#include <QGuiApplication>

namespace {

WaylandMonitorFactory *Factory()
{
    static WaylandMonitorFactory *const factory = [] {
        // Never unloaded (the monitors' code is in it), and kept for the
        // program's life.
        static auto *loader = new QPluginLoader(PluginPath(ProgramPluginFolder(), QStringLiteral("quellmor_wayland")));
        WaylandMonitorFactory *found = FindPluginFactory<WaylandMonitorFactory>(*loader);
        // Without it the desktop's own answers stand, as on a compositor
        // that offers neither protocol.
        if (!found)
            qWarning("quellmor: the compositor's idle time and window list cannot be read: %s",
                     qPrintable(loader->errorString()));
        return found;
    }();
    return factory;
}

} // namespace

std::unique_ptr<IdleMonitor> MakeWaylandIdle()
{
    if (OnWaylandPlatform()) {
        WaylandMonitorFactory *factory = Factory();
        return std::unique_ptr<IdleMonitor>(factory ? factory->createIdleMonitor() : nullptr);
    }
    // An X11 program in a Wayland session: its X server sees only the input
    // of X windows, the compositor all of it.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    WaylandMonitorFactory *factory = Factory();
    return std::unique_ptr<IdleMonitor>(factory ? factory->createOwnConnectionIdleMonitor() : nullptr);
}

std::unique_ptr<FullScreenMonitor> MakeWaylandFullScreen(const QString &ownAppId)
{
    if (!OnWaylandPlatform())
        return nullptr;
    WaylandMonitorFactory *factory = Factory();
    return std::unique_ptr<FullScreenMonitor>(factory ? factory->createFullScreenMonitor(ownAppId) : nullptr);
}

#else

// Built without Qt's Wayland client module (qt6-wayland-dev), and on Windows.
std::unique_ptr<IdleMonitor> MakeWaylandIdle()
{
    return nullptr;
}


std::unique_ptr<FullScreenMonitor> MakeWaylandFullScreen(const QString &ownAppId)
{
    Q_UNUSED(ownAppId);
    return nullptr;
}

#endif
