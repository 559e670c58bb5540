#pragma once

#include "platform/useractivity.h"

#include <QString>

#include <memory>

// Whether the window with the focus is another program's full-screen window,
// as a wlroots desktop (sway and its kin) tells its task bars through
// zwlr_foreign_toplevel_manager_v1: every window's app id and its states
// (activated, full screen). The list is asked for from the first question
// on and let go of after a minute without one, so that the compositor's
// news of other windows (a title that changes) wakes the program only while
// a rest is near. Until the compositor has told its list the answer is
// "cannot tell"; then no window with the focus (the bare desktop) is no
// full-screen window, and a window of the program's own (its app id
// `ownAppId`) is never another program's. Null where the program does not run natively on Wayland or the
// compositor offers no such list (GNOME, KDE), where the answer stays
// "cannot tell" as before. The monitor comes from the plug-in
// quellmor_wayland (waylandplugin.h), loaded only natively on Wayland; null,
// with a warning, where it cannot be loaded.
std::unique_ptr<FullScreenMonitor> MakeWaylandFullScreen(const QString &ownAppId);

// The monitor itself, as the plug-in makes it (qlm_wayland, which the
// Wayland tests' probe links directly): for Qt's Wayland platform only;
// null where the compositor offers no such list.
std::unique_ptr<FullScreenMonitor> MakeCompositorFullScreen(const QString &ownAppId);
