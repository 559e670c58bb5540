#pragma once

#include "platform/useractivity.h"

#include <QObject>
#include <QString>

// What the plug-in quellmor_wayland makes: the compositor's idle monitor
// (idle_wayland.h) and its full-screen monitor (fullscreen_wayland.h), with
// Qt's Wayland client library. On an X desktop that library costs a program
// waiting in the tray about 0.5 MB resident even unused (bench/README.md),
// so it comes with the plug-in, in the plugins folder beside the
// executable, loaded only where the program runs on a Wayland desktop:
// natively (whose platform plug-in maps the library anyway), or as an X11
// program there (XWayland), for the compositor's idle time.
class WaylandMonitorFactory
{
public:
    virtual ~WaylandMonitorFactory() = default;
    // Null where the compositor offers no idle protocol.
    virtual IdleMonitor *createIdleMonitor() = 0;
    // The same through a connection of its own to the compositor, for an
    // X11 program on a Wayland desktop (XWayland).
    virtual IdleMonitor *createOwnConnectionIdleMonitor() = 0;
    // Null where the compositor offers no window list.
    virtual FullScreenMonitor *createFullScreenMonitor(const QString &ownAppId) = 0;
};

#define WaylandMonitorFactory_iid "org.quellmor.WaylandMonitorFactory/2"
Q_DECLARE_INTERFACE(WaylandMonitorFactory, WaylandMonitorFactory_iid)
