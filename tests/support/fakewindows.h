#pragma once

#include "logic/program/programwindows.h"
#include "state/appstate.h"

#include <QStringList>

#include <functional>
#include <optional>

// The program's windows as a controller test sees them: not the calls the
// controller makes but what the user would see after them, kept as the real
// windows would keep it. The few answers the controller asks for (a tray
// there, a window in front) are the test's to set. The windows' own events
// (the chart closing, the settings dialog closing) are for the test to send
// to the controller.
class FakeWindows final : public ProgramWindows
{
public:
    explicit FakeWindows(AppState &state)
        : m_state(state)
    {}

    // The main window.
    bool shown = false;     // mapped, minimized included
    bool minimized = false;
    QString focus;          // the control with the keyboard's focus: "comStart", "ComHide" or none yet
    bool centred = false;
    // The window in front with the keyboard: "main", "settings", "about",
    // "history", or empty.
    QString active;
    QString led;
    int feedShown = 0; // times the news panel was drawn
    bool heartbeat = false;
    std::optional<qint64> wakeAtMs; // the moment the program asked to be woken at (monotonic)
    // The tray.
    bool tray = true; // a notification area is there
    bool trayMessages = true;
    bool trayIcon = false;
    QString tip;
    bool paused = false; // the tray menu offers to resume
    // The other windows.
    bool popup = false;
    int popupsShown = 0;
    QDateTime note; // the reminder's note in the main window: its time, invalid when none
    int notesShown = 0;
    bool micro = false; // the micro-rest prompt is shown
    bool warning = false; // the note before a reminder is shown
    int warningsShown = 0;
    std::optional<TrayFace> trayFace; // what the tray icon shows
    int promptsShown = 0;
    int chartsShown = 0;
    QStringList dialogs; // open: "settings", "about", "history"
    QString historyProblem; // what opening the history window answers
    bool front = false;     // another of the program's windows is in front
    QStringList messages;   // "box over: …", "box alone: …", "tray: …"
    bool ended = false;
    // What showing the chart does; by default, what the chart window does to
    // the state. A chart window test puts its real window's open() here.
    std::function<void()> chartOpens;

    // The main window as the user sees it: "hidden", "minimized", or
    // "shown", then " in front" when it has the keyboard, and the control
    // with the focus.
    QString main() const
    {
        if (!shown)
            return QStringLiteral("hidden");
        if (minimized)
            return QStringLiteral("minimized");
        QString seen = QStringLiteral("shown");
        if (active == QLatin1String("main"))
            seen += QStringLiteral(" in front");
        if (!focus.isEmpty())
            seen += QStringLiteral(", focus ") + focus;
        return seen;
    }

    Seen seen() const override
    {
        Seen now;
        now.mainShown = shown;
        now.mainMinimized = minimized;
        now.trayAvailable = tray;
        now.reminderShown = popup;
        now.windowInFront = front || (shown && !minimized);
        return now;
    }
    void programStarted() override
    {
        trayIcon = true;
        tip = QStringLiteral("Quellmor电脑版");
        heartbeat = true;
        centred = true;
    }
    void presentMain(Present how, Focus control) override
    {
        shown = true;
        if (how == Present::Restored || how == Present::RestoredInFront || how == Present::Reminding)
            minimized = false;
        if (how == Present::InFront || how == Present::RestoredInFront || how == Present::Reminding)
            active = QStringLiteral("main");
        if (control != Focus::None)
            focus = control == Focus::Start ? QStringLiteral("comStart") : QStringLiteral("ComHide");
    }
    void hideMain(Away how) override
    {
        if (how == Away::Minimized) {
            shown = true;
            minimized = true;
        } else {
            shown = false;
        }
        if (active == QLatin1String("main"))
            active.clear();
    }
    void showStatus(const Status &status) override
    {
        if (status.led)
            led = *status.led;
        if (status.trayTip)
            tip = *status.trayTip;
        if (status.paused)
            paused = *status.paused;
        if (status.feed)
            ++feedShown;
        if (status.trayFace)
            trayFace = *status.trayFace;
    }
    void setHeartbeat(bool running) override { heartbeat = running; }
    void wakeAt(qint64 monotonicMs) override { wakeAtMs = monotonicMs; }
    void showChart() override
    {
        ++chartsShown;
        if (chartOpens)
            chartOpens();
        else
            m_state.ChartShowing = true;
    }
    void showReminder(bool on) override
    {
        popupsShown += on;
        popup = on;
    }
    void showReminderNote(const QDateTime &due) override
    {
        notesShown += due.isValid();
        note = due;
    }
    void showMicroRest(bool on) override
    {
        promptsShown += on;
        micro = on;
    }
    void showRemindWarning(bool on) override
    {
        warningsShown += on;
        warning = on;
    }
    QString openDialog(Dialog dialog) override
    {
        const QString name = dialog == Dialog::Settings ? QStringLiteral("settings")
                             : dialog == Dialog::About  ? QStringLiteral("about")
                                                        : QStringLiteral("history");
        if (dialog == Dialog::History && !historyProblem.isEmpty())
            return historyProblem;
        if (!dialogs.contains(name))
            dialogs << name;
        active = name;
        return {};
    }
    bool tellProblem(const QString &text, ProblemPlace place) override
    {
        switch (place) {
        case ProblemPlace::OverWindowInFront:
            messages << "box over: " + text;
            return true;
        case ProblemPlace::TrayBalloon:
            if (!tray || !trayMessages)
                return false;
            messages << "tray: " + text;
            return true;
        case ProblemPlace::OwnBox:
            messages << "box alone: " + text;
            return true;
        }
        return false;
    }
    void endProgram(const QString &lastLed) override
    {
        heartbeat = false;
        led = lastLed;
        trayIcon = false;
        m_state.ChartShowing = false;
        dialogs.clear();
        popup = false;
        micro = false;
        shown = false;
        active.clear();
        ended = true;
    }

private:
    AppState &m_state;
};
