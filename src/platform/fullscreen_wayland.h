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
// "cannot tell" as before.
std::unique_ptr<FullScreenMonitor> MakeWaylandFullScreen(const QString &ownAppId);
