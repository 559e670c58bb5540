/*
 * Makes the top-level hidden window that hears time changes and resumes, and ties it to its
 * ClockWindow through the window's user data, which the procedure reads at each message; the
 * destructor clears that pointer before destroying the window, so no later message reaches a
 * destroyed object.
 */
#include "clockwindow_win.h"

#include "platform/win32/hiddenwindow_win.h"

#include <windows.h>

#include <utility>

namespace Win32 {

namespace {

const wchar_t ClassName[] = L"QuellmorClock";

} // namespace

struct ClockWindowProcedure
{
    static LRESULT CALLBACK Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *self = reinterpret_cast<ClockWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // A resume comes as "automatic" (always) and, when a user's input
        // woke the machine, as "suspend" too: each is a wake.
        const bool jumped = message == WM_TIMECHANGE ||
                            (message == WM_POWERBROADCAST &&
                             (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND));
        // Messages sent before the constructor stores the pointer, such as those of the window's
        // creation, find no self and are only passed on.
        if (self && jumped && self->m_jumped)
            self->m_jumped();
        if (message == WM_POWERBROADCAST)
            return TRUE;
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

ClockWindow::ClockWindow(std::function<void()> jumped)
    : m_jumped(std::move(jumped))
{
    HWND window = MakeHiddenWindow(ClassName, &ClockWindowProcedure::Call, true);
    if (!window)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window = window;
}

ClockWindow::~ClockWindow()
{
    if (!m_window)
        return;
    SetWindowLongPtrW(static_cast<HWND>(m_window), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(m_window));
}

} // namespace Win32
