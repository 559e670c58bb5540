#pragma once

#include "logic/tray/trayface.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the program controller asks of its windows and its tray icon, said as
// what the user is to see; how a window gets there is its own business. The
// real windows implement it; controller tests put a fake in its place that
// keeps what the user would see.
class ProgramWindows
{
public:
    virtual ~ProgramWindows() = default;

    // What the program's rules ask about the windows.
    struct Seen
    {
        bool mainShown = false; // mapped, minimized included
        bool mainMinimized = false;
        bool trayAvailable = false; // a notification area holds the icon
        bool reminderShown = false; // the reminder pop-up is on the screen
        bool windowInFront = false; // one of the program's windows is in front of the user
    };
    virtual Seen seen() const = 0;

    // The program has started: its tray icon is there with the product's
    // name as its tip, the main window centred (not shown yet) and the
    // heartbeat running.
    virtual void programStarted() = 0;

    // How the main window comes forward.
    enum class Present {
        AsItWas,         // shown as it was left: a minimized window stays minimized
        InFront,         // shown as it was left, raised and given the keyboard
        Restored,        // shown and not minimized, where it stands among the windows
        RestoredInFront, // shown, not minimized, raised and given the keyboard
        // A reminder: as RestoredInFront where the user asked for it (is in
        // one of the program's windows); of the program's own accord, shown
        // and not minimized without the keyboard, or, where the window cannot
        // come forward (Wayland), left as it is while the desktop's
        // notification says it.
        Reminding,
    };
    // The control that takes the focus then.
    enum class Focus { None, Start, Hide }; // comStart, ComHide
    virtual void presentMain(Present how, Focus focus) = 0;
    // The main window goes: off the screen and the taskbar, or minimized.
    enum class Away { Hidden, Minimized };
    virtual void hideMain(Away how) = 0;

    // What the main window and the tray show of the program's state; what
    // is left empty stays as it is.
    struct Status
    {
        std::optional<QString> led;     // the LED digits: the run log's "0.0"
        std::optional<QString> trayTip; // the tray icon's tip
        std::optional<bool> paused;     // the reminders are paused: the tray menu offers to resume them
        bool feed = false;              // the news panel drawn again from the feed table
        std::optional<TrayFace> trayFace; // what the tray icon shows of the state
    };
    virtual void showStatus(const Status &status) = 0;
    // The timer that wakes the program for its rests; stopped during a
    // chart run. While it runs, the program sleeps until the moment last
    // named by wakeAt (the clock's monotonic milliseconds), then calls
    // ProgramController::tick(), which names the next: nothing ticks while
    // nothing is due.
    virtual void setHeartbeat(bool running) = 0;
    // Windows that tick the controller every second need not heed it: it
    // gives the same decisions at the same seconds.
    virtual void wakeAt(qint64 monotonicMs) { Q_UNUSED(monotonicMs); }

    // The chart for the run AppState describes, on every screen.
    virtual void showChart() = 0;
    // The reminder pop-up: shown (a new one, or the one there kept with its
    // countdown) or closed.
    virtual void showReminder(bool shown) = 0;
    // The reminder's note inside the main window (its time, 开始远眺 and
    // 稍后提醒), shown with the window where the reminder comes as the main
    // window: seen even when the window is in front already. An invalid
    // time takes it away.
    virtual void showReminderNote(const QDateTime &due) = 0;
    // The micro-rest prompt, in the pop-up's corner, with its countdown of
    // AppState::MicroSeconds, shown without taking the keyboard; its end
    // comes back as ProgramController::MicroRestEnded. Closed from here, it
    // reports no end.
    virtual void showMicroRest(bool shown) = 0;
    // The note a minute before a reminder, in the same corner, without
    // taking the keyboard; the user's answer comes back as
    // ProgramController::WarningAnswered. Closed from here, it reports none.
    virtual void showRemindWarning(bool shown) = 0;

    // A dialog, made when there is none, shown in front with the keyboard.
    // Empty, or why it could not be opened, in plain words.
    enum class Dialog { Settings, About, History };
    virtual QString openDialog(Dialog dialog) = 0;

    // A problem the user is told, under the product's name.
    enum class ProblemPlace {
        OverWindowInFront, // a box over the window in front
        TrayBalloon,       // a balloon from the tray icon
        OwnBox,            // a box of its own
    };
    // False when that place cannot show it (no tray).
    virtual bool tellProblem(const QString &text, ProblemPlace place) = 0;

    // The orderly end: the heartbeat stops, the LED digits show the last
    // statistic, the tray icon goes, every other window closes (none of them
    // brings the main window back) and the main window is hidden; then the
    // program may quit.
    virtual void endProgram(const QString &led) = 0;
};
