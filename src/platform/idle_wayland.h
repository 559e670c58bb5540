#pragma once

#include "platform/useractivity.h"

#include <memory>

// The idle time from the compositor of a Wayland desktop, which tells when
// the seat has had no input for ten seconds and when input comes again:
// ext-idle-notify-v1 (KWin, wlroots desktops from sway 1.8), else
// org_kde_kwin_idle (KWin, sway 1.7). Below ten seconds the idle time reads
// 0, and it is 0 again the moment input comes, which it tells (the user's
// return); a notification of its own tells when the seat has been idle a
// given length (the idle alarm). Null where the
// program does not run natively on Wayland or the compositor offers neither
// (GNOME, whose idle time the bus tells). The monitor comes from the plug-in
// quellmor_wayland (waylandplugin.h), loaded only natively on Wayland; null,
// with a warning, where it cannot be loaded.
std::unique_ptr<IdleMonitor> MakeWaylandIdle();

// The monitor through a connection of its own to $WAYLAND_DISPLAY, for an
// X11 program on a Wayland desktop (XWayland), whose X server sees only the
// input of X windows: natively on Wayland the compositor's monitor, through
// the same plug-in, on a connection it opens itself. Null where the program
// runs natively on Wayland or on an X desktop, or where the compositor
// offers neither protocol.
std::unique_ptr<IdleMonitor> MakeXWaylandIdle();

// The monitor itself, as the plug-in makes it (qlm_wayland, which the
// Wayland tests' probe links directly): for Qt's Wayland platform only;
// null where the compositor offers neither protocol.
std::unique_ptr<IdleMonitor> MakeCompositorIdle();

// The same through a connection of its own to $WAYLAND_DISPLAY, whatever
// Qt's platform (the plug-in's for XWayland, and the probe's); null without
// one or where the compositor offers neither protocol.
std::unique_ptr<IdleMonitor> MakeOwnConnectionIdle();
