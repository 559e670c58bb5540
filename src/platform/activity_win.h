#pragma once

#include "platform/useractivity.h"

// The idle time from GetLastInputInfo, and full screen from the shell's own
// answer to "may a notification interrupt now" (SHQueryUserNotificationState:
// busy, presentation mode, a full-screen Direct3D program, a full-screen
// store app); the lock and the screen saver from its "no user present".
// Windows only.
class WindowsActivity final : public IdleMonitor, public FullScreenMonitor, public SessionLockMonitor
{
public:
    std::optional<qint64> idleSeconds() override;
    std::optional<bool> focusedWindowFullScreen() override;
    std::optional<bool> sessionLocked() override;
};
