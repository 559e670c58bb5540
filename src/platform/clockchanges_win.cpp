/*
 * Reports clock changes on Windows through one hidden Win32::ClockWindow, made on the first watch
 * and reused after; its notice reaches whichever callback watch stored last.
 */
#include "clockchanges.h"

#include "platform/win32/clockwindow_win.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

class WindowsClockChanges final : public ClockChanges
{
public:
    bool watch(std::function<void()> changed) override
    {
        m_changed = std::move(changed);
        // Told from the event loop, after the window's own message.
        if (!m_window)
            m_window = std::make_unique<Win32::ClockWindow>([this] {
                if (m_changed)
                    QTimer::singleShot(0, QCoreApplication::instance(), m_changed);
            });
        return m_window->valid();
    }

private:
    std::function<void()> m_changed;
    std::unique_ptr<Win32::ClockWindow> m_window;
};

} // namespace

std::unique_ptr<ClockChanges> MakeSystemClockChanges()
{
    return std::make_unique<WindowsClockChanges>();
}
