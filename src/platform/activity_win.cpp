#include "activity_win.h"

#include "platform/win32/session_win.h"

std::optional<qint64> WindowsActivity::idleSeconds()
{
    unsigned long long ms = 0;
    if (!Win32::IdleMilliseconds(&ms))
        return std::nullopt;
    return qint64(ms / 1000);
}

std::optional<bool> WindowsActivity::focusedWindowFullScreen()
{
    Win32::BusyState state{};
    if (!Win32::QueryBusyState(&state))
        return std::nullopt;
    return state == Win32::BusyState::Busy || state == Win32::BusyState::FullScreen3D ||
           state == Win32::BusyState::Presentation;
}

std::optional<bool> WindowsActivity::sessionLocked()
{
    Win32::BusyState state{};
    if (!Win32::QueryBusyState(&state))
        return std::nullopt;
    return state == Win32::BusyState::Away;
}
