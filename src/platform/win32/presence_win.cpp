#include "presence_win.h"

#include "platform/win32/hiddenwindow_win.h"

#include <windows.h>

#include <wtsapi32.h>

#include <utility>

namespace Win32 {

namespace {

const wchar_t ClassName[] = L"QuellmorPresence";

// The generic desktop page's mouse and keyboard.
constexpr USHORT GenericDesktop = 0x01;
constexpr USHORT Mouse = 0x02;
constexpr USHORT Keyboard = 0x06;

} // namespace

struct PresenceWindowProcedure
{
    static LRESULT CALLBACK Call(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *self = reinterpret_cast<PresenceWindow *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_INPUT) {
            // The system frees the input's data in the default handling,
            // which must run whatever is done with it.
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            self->input();
            return result;
        }
        if (self && message == WM_WTSSESSION_CHANGE) {
            self->sessionChange(wParam);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

PresenceWindow::PresenceWindow()
{
    HWND window = MakeHiddenWindow(ClassName, &PresenceWindowProcedure::Call, false);
    if (!window)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_window = window;
    m_hearsLock = WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
}

PresenceWindow::~PresenceWindow()
{
    if (!m_window)
        return;
    if (m_back)
        UnregisterInput();
    if (m_hearsLock)
        WTSUnRegisterSessionNotification(static_cast<HWND>(m_window));
    SetWindowLongPtrW(static_cast<HWND>(m_window), GWLP_USERDATA, 0);
    DestroyWindow(static_cast<HWND>(m_window));
}

bool PresenceWindow::RegisterInput(void *window)
{
    // To this window even while another program's has the focus.
    RAWINPUTDEVICE devices[2]{};
    devices[0] = {GenericDesktop, Mouse, RIDEV_INPUTSINK, static_cast<HWND>(window)};
    devices[1] = {GenericDesktop, Keyboard, RIDEV_INPUTSINK, static_cast<HWND>(window)};
    return RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}

void PresenceWindow::UnregisterInput()
{
    // A removal names no window.
    RAWINPUTDEVICE devices[2]{};
    devices[0] = {GenericDesktop, Mouse, RIDEV_REMOVE, nullptr};
    devices[1] = {GenericDesktop, Keyboard, RIDEV_REMOVE, nullptr};
    RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE));
}

bool PresenceWindow::watchReturn(std::function<void()> back)
{
    if (!m_window || !back)
        return false;
    if (!m_back && !RegisterInput(m_window))
        return false;
    m_back = std::move(back);
    return true;
}

void PresenceWindow::stopWatching()
{
    if (std::exchange(m_back, {}))
        UnregisterInput();
}

void PresenceWindow::returned()
{
    // Given up before telling, so that whom it tells may watch again.
    if (std::function<void()> back = std::exchange(m_back, {})) {
        UnregisterInput();
        back();
    }
}

void PresenceWindow::input()
{
    // Input still queued as the registration went tells nobody: nothing is
    // watched by then.
    returned();
}

void PresenceWindow::sessionChange(unsigned long long change)
{
    if (change == WTS_SESSION_LOCK) {
        m_locked = true;
    } else if (change == WTS_SESSION_UNLOCK) {
        // The password typed on the lock screen is no input of this
        // desktop: the unlock is the return.
        m_locked = false;
        returned();
    } else {
        return;
    }
    if (m_lockChanged)
        m_lockChanged();
}

} // namespace Win32
