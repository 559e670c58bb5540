#pragma once

#include <QString>

// What the program controller asks of its windows and its tray icon. The
// real windows implement it; controller tests put a recording fake in its
// place. Each call is one thing a window does; the decisions of when and in
// which order are the controller's.
class ProgramWindows
{
public:
    virtual ~ProgramWindows() = default;

    // The control of the main window that takes the focus.
    enum class Focus { Start, Hide }; // comStart, ComHide

    // The main window.
    virtual bool mainShown() const = 0; // mapped, minimized included
    virtual bool mainMinimized() const = 0;
    virtual void showMain() = 0;     // as it was: minimized stays minimized
    virtual void restoreMain() = 0;  // shown and not minimized
    virtual void activateMain() = 0; // raised and given the keyboard
    virtual void hideMain() = 0;     // off the screen and the taskbar
    virtual void minimizeMain() = 0;
    virtual void focusMain(Focus control) = 0;
    virtual void centreMain() = 0;
    virtual void showLed(const QString &percentage) = 0; // the run log's "0.0"
    virtual void showFeed() = 0;                         // the panel from the feed table
    // The one-second heartbeat that drives the reminder clock.
    virtual void setHeartbeat(bool running) = 0;

    // The tray icon.
    virtual void addTrayIcon() = 0;
    virtual void removeTrayIcon() = 0;
    virtual bool trayAvailable() const = 0;
    virtual void setTrayTip(const QString &text) = 0;
    // A balloon from the icon; false when none can be shown.
    virtual bool showTrayMessage(const QString &title, const QString &text) = 0;
    // Whether the reminders are paused: the tray menu offers to resume them.
    virtual void showRemindersPaused(bool paused) = 0;

    // The other windows.
    virtual void openChart() = 0; // the chart for the run AppState describes
    virtual void closeChart() = 0;
    virtual void showReminderPopup() = 0; // created, or the one there kept with its countdown
    virtual void closeReminderPopup() = 0;
    virtual bool reminderPopupShown() const = 0;
    // The micro-rest prompt, in the pop-up's corner, with its countdown of
    // AppState::MicroSeconds; shown without taking the keyboard. Its end
    // comes back as ProgramController::MicroRestEnded. Closing it from here
    // reports no end.
    virtual void showMicroRest() = 0;
    virtual void closeMicroRest() = 0;
    virtual void openSettings() = 0; // created when there is none; shown and activated
    virtual void closeSettings() = 0;
    virtual void openAbout() = 0;
    virtual void closeAbout() = 0;
    // Created when there is none; shown and activated. Empty, or why it
    // could not be opened, in plain Chinese.
    virtual QString openHistory() = 0;
    virtual void closeHistory() = 0;

    // Whether one of the program's windows is in front of the user.
    virtual bool windowInFront() const = 0;
    // A message box: over the window in front, or on its own.
    virtual void showMessageBox(const QString &title, const QString &text, bool overWindowInFront) = 0;

    // The orderly end is done: the program may quit.
    virtual void programEnded() = 0;
};
