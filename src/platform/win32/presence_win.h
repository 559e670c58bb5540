#pragma once

#include <functional>
#include <optional>

// What the session tells of its user as it happens on Windows: the first
// keyboard or mouse input after a time away, and the lock and the unlock. A
// hidden message-only window of the program's hears both; its messages come
// through the thread's message loop (Qt's event loop in the program), so
// nothing runs while nothing happens. The input is registered for (raw
// input) only while a return is watched and given up at its first message;
// no hook runs on every input. Plain C++; compiled on Windows only.
namespace Win32 {

class PresenceWindow
{
public:
    PresenceWindow();
    ~PresenceWindow();
    PresenceWindow(const PresenceWindow &) = delete;
    PresenceWindow &operator=(const PresenceWindow &) = delete;

    // Whether the window could be made; without it nothing is watched.
    bool valid() const { return m_window != nullptr; }
    // The window, for the messages the session sends it (an HWND).
    void *window() const { return m_window; }

    // Calls `back` once, from the message loop, at the first keyboard or
    // mouse input from now on or at the session's unlock, whichever comes
    // first; the input is no longer registered for after that. Asked again
    // while a return is watched, only whom it tells changes. False when the
    // system refuses the registration (nothing is then watched).
    bool watchReturn(std::function<void()> back);
    // Gives up a watched return without telling anyone.
    void stopWatching();
    bool watching() const { return bool(m_back); }

    // Locked or not as the session last said; nothing before it said
    // anything (or where it never tells).
    std::optional<bool> locked() const { return m_locked; }
    // Whether the session agreed to tell of the lock and the unlock.
    bool hearsLock() const { return m_hearsLock; }
    // Calls `changed` from the message loop at each lock and unlock, after
    // a watched return.
    void watchLock(std::function<void()> changed) { m_lockChanged = std::move(changed); }

private:
    friend struct PresenceWindowProcedure;
    void input();
    void sessionChange(unsigned long long change);
    void returned();
    static bool RegisterInput(void *window);
    static void UnregisterInput();

    void *m_window = nullptr;
    bool m_hearsLock = false;
    std::optional<bool> m_locked;
    std::function<void()> m_back;
    std::function<void()> m_lockChanged;
};

} // namespace Win32
