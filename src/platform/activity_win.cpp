#include "activity_win.h"

#include <windows.h>

#include <shellapi.h>

std::optional<qint64> WindowsActivity::idleSeconds()
{
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info))
        return std::nullopt;
    // Both counts wrap after 49.7 days; the unsigned difference does not care.
    const DWORD idleMs = GetTickCount() - info.dwTime;
    return qint64(idleMs / 1000);
}

std::optional<bool> WindowsActivity::focusedWindowFullScreen()
{
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(SHQueryUserNotificationState(&state)))
        return std::nullopt;
    switch (state) {
    case QUNS_BUSY:
    case QUNS_RUNNING_D3D_FULL_SCREEN:
    case QUNS_PRESENTATION_MODE:
    case QUNS_APP:
        return true;
    default:
        return false;
    }
}
