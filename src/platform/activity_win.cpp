/*
 * Idle time and the shell's busy state are asked of Win32 on each call, while the user's return
 * and the lock come from the presence window, whose own word on the lock wins over the shell's.
 */
#include "activity_win.h"

#include "platform/win32/session_win.h"

#include <utility>

std::optional<qint64> WindowsActivity::idleSeconds()
{
    unsigned long long ms = 0;
    if (!Win32::IdleMilliseconds(&ms))
        return std::nullopt;
    // Whole seconds, rounded down: 1999 ms gives 1.
    return qint64(ms / 1000);
}

bool WindowsActivity::watchReturn(std::function<void()> back)
{
    // An empty callback stops the watch and tells the caller that none is set.
    if (!back) {
        m_presence.stopWatching();
        return false;
    }
    return m_presence.watchReturn(std::move(back));
}

std::optional<bool> WindowsActivity::focusedWindowFullScreen()
{
    Win32::BusyState state{};
    if (!Win32::QueryBusyState(&state))
        return std::nullopt;
    return state == Win32::BusyState::Busy || state == Win32::BusyState::FullScreen3D ||
           state == Win32::BusyState::Presentation;
}

bool WindowsActivity::watchChanges(std::function<void()> changed)
{
    m_presence.watchLock(std::move(changed));
    return m_presence.hearsLock();
}

std::optional<bool> WindowsActivity::sessionLocked()
{
    if (const std::optional<bool> locked = m_presence.locked())
        return locked;
    Win32::BusyState state{};
    if (!Win32::QueryBusyState(&state))
        return std::nullopt;
    return state == Win32::BusyState::Away;
}
