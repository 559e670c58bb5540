#pragma once

#include "platform/useractivity.h"
#include "platform/win32/presence_win.h"

// The idle time from GetLastInputInfo, and full screen from the shell's own
// answer to "may a notification interrupt now" (SHQueryUserNotificationState:
// busy, presentation mode, a full-screen Direct3D program, a full-screen
// store app). The user's return after a time away and the lock come as the
// session tells them to a hidden window of the program's (raw input while a
// return is watched, the session's lock and unlock); before the session has
// told of a lock, the lock and the screen saver are the shell's "no user
// present". Windows only.
class WindowsActivity final : public IdleMonitor, public FullScreenMonitor, public SessionLockMonitor
{
public:
    std::optional<qint64> idleSeconds() override;
    bool watchReturn(std::function<void()> back) override;
    std::optional<bool> focusedWindowFullScreen() override;
    std::optional<bool> sessionLocked() override;
    // The session's lock and unlock, as it tells them. Before its first
    // word the screen saver is the shell's "no user present", which is not
    // told: it starts only after a time without input, which the idle time
    // read as a break nears covers.
    bool watchChanges(std::function<void()> changed) override;

private:
    Win32::PresenceWindow m_presence;
};
