#include "waylandsession.h"

#include <QGuiApplication>

bool OnWaylandPlatform()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool InWaylandSession()
{
    return OnWaylandPlatform() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

WindowReach DesktopWindowReach()
{
    const bool wayland = OnWaylandPlatform();
    return {.comeForward = !wayland, .cornerWindows = !wayland};
}
