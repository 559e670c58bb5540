#include "waylandsession.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#ifndef Q_OS_WIN
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

bool OnWaylandPlatform()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// The X platform on an XWayland server: in a Wayland session, or with
// XWayland's monitors (XWAYLAND0, XWAYLAND1, ...) where the session's
// variables were not passed on.
bool OnXWayland()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen *screen) { return screen->name().startsWith(QLatin1String("XWAYLAND")); });
}

} // namespace

bool InWaylandSession()
{
    return OnWaylandPlatform() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || OnXWayland();
}

bool WindowManagerIgnoresPlaces()
{
#ifdef Q_OS_WIN
    return false;
#else
    if (!OnXWayland())
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom monitors = XInternAtom(display, "_NET_WM_FULLSCREEN_MONITORS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success) {
        return false;
    }
    bool placesOnMonitors = false;
    if (data && type == XA_ATOM && format == 32) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        placesOnMonitors = std::find(atoms, atoms + count, monitors) != atoms + count;
    }
    if (data)
        XFree(data);
    // No window manager at all (nothing supported) places nothing either:
    // a window stands where it asks.
    return count > 0 && !placesOnMonitors;
#endif
}

WindowReach DesktopWindowReach()
{
    // Corner windows not through XWayland either: the compositor's window
    // manager gives the keyboard to the windows it maps (sway focuses every
    // new one), so one would take what the user types. A window already
    // mapped is still raised and restored there as on X11.
    const bool wayland = OnWaylandPlatform();
    return {.comeForward = !wayland, .cornerWindows = !wayland && !OnXWayland()};
}
