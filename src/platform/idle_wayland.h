#pragma once

#include "platform/useractivity.h"

#include <memory>

// The idle time from the compositor of a Wayland desktop, which tells when
// the seat has had no input for ten seconds and when input comes again:
// ext-idle-notify-v1 (KWin, wlroots desktops from sway 1.8), else
// org_kde_kwin_idle (KWin, sway 1.7). Below ten seconds the idle time reads
// 0, and it is 0 again the moment input comes, which it tells (the user's
// return); a notification of its own tells when the seat has been idle a
// given length (the idle alarm). Natively on Wayland through Qt's
// connection; for an X11 program in a Wayland session (XWayland, whose X
// server sees only X windows' input) through a connection of its own. Null
// on an X desktop or where the compositor offers neither (GNOME, whose idle
// time the bus tells). The monitor comes from the plug-in quellmor_wayland
// (waylandplugin.h), loaded only in a Wayland session; null, with a
// warning, where it cannot be loaded.
std::unique_ptr<IdleMonitor> MakeWaylandIdle();

// The monitor itself, as the plug-in makes it (qlm_wayland, which the
// Wayland tests' probe links directly): for Qt's Wayland platform only;
// null where the compositor offers neither protocol.
std::unique_ptr<IdleMonitor> MakeCompositorIdle();

// The same through a connection of its own to $WAYLAND_DISPLAY, whatever
// Qt's platform (the plug-in's for XWayland, and the probe's); null without
// one or where the compositor offers neither protocol.
std::unique_ptr<IdleMonitor> MakeOwnConnectionIdle();
