/*
 * Answers two questions about the Windows session: how long since the last input, from
 * GetLastInputInfo against GetTickCount, and what the shell says of the user, mapped onto
 * BusyState. Each function writes its output only when the system call succeeds, and returns false
 * otherwise.
 */
#include "session_win.h"

#include <windows.h>

#include <shellapi.h>

namespace Win32 {

bool IdleMilliseconds(unsigned long long *milliseconds)
{
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info))
        return false;
    // Both counts are 32-bit milliseconds since start-up that wrap every
    // 49.7 days; their difference in 32 bits is right across the wrap.
    const DWORD now = GetTickCount();
    *milliseconds = static_cast<DWORD>(now - info.dwTime);
    return true;
}

bool QueryBusyState(BusyState *state)
{
    QUERY_USER_NOTIFICATION_STATE answer{};
    if (FAILED(SHQueryUserNotificationState(&answer)))
        return false;
    switch (answer) {
    case QUNS_NOT_PRESENT:
        *state = BusyState::Away;
        break;
    case QUNS_BUSY:
        *state = BusyState::Busy;
        break;
    case QUNS_RUNNING_D3D_FULL_SCREEN:
        *state = BusyState::FullScreen3D;
        break;
    case QUNS_PRESENTATION_MODE:
        *state = BusyState::Presentation;
        break;
#if NTDDI_VERSION >= 0x06010000
    case QUNS_QUIET_TIME:
        *state = BusyState::QuietTime;
        break;
#endif
    // Any other answer, including the one that accepts notifications, counts as Free.
    default:
        *state = BusyState::Free;
        break;
    }
    return true;
}

} // namespace Win32
