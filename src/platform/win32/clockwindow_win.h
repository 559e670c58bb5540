#pragma once

#include <functional>

// A hidden top-level window of the program's that hears the system's
// broadcasts of a changed time (WM_TIMECHANGE: the clock set by hand or by
// the time service) and of the machine back from sleep or hibernation
// (WM_POWERBROADCAST's resume), which only top-level windows receive. Its
// messages come through the thread's message loop. Plain C++; compiled on
// Windows only.
namespace Win32 {

class ClockWindow
{
public:
    // `jumped` is called from the message loop at each change and resume.
    explicit ClockWindow(std::function<void()> jumped);
    ~ClockWindow();
    ClockWindow(const ClockWindow &) = delete;
    ClockWindow &operator=(const ClockWindow &) = delete;

    // Whether the window could be made; without it nothing is heard.
    bool valid() const { return m_window != nullptr; }
    void *window() const { return m_window; }

private:
    friend struct ClockWindowProcedure;
    std::function<void()> m_jumped;
    void *m_window = nullptr;
};

} // namespace Win32
