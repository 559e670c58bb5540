#pragma once

#include "logic/program/programwindows.h"
#include "state/appstate.h"

#include <QStringList>

#include <functional>
#include <utility>

// The program's windows as a controller test sees them: every request is
// logged by name, and the few states the controller asks about are kept
// as the real windows would keep them (the chart and settings windows set
// ChartShowing and ConfigOpen as they open and close). The windows' own
// events (the chart closing, the settings dialog closing) are for the test
// to send to the controller.
class FakeWindows final : public ProgramWindows
{
public:
    explicit FakeWindows(AppState &state)
        : m_state(state)
    {}

    QStringList log;
    bool shown = false;
    bool minimized = false;
    bool tray = true;
    bool trayMessages = true;
    bool front = false;
    bool heartbeat = false;
    bool popup = false;
    bool micro = false; // the micro-rest prompt is shown
    QString led;
    QString tip;
    bool paused = false;  // what the tray menu was told of the pause
    QStringList messages; // "box over: …", "box alone: …", "tray: …"
    bool ended = false;
    QString historyProblem; // what opening the history window answers
    // What opening the chart does; by default, what the chart window does to
    // the state. A chart window test puts its real window's open() here.
    std::function<void()> chartOpens;

    // Takes the log so far, leaving it empty.
    QStringList take() { return std::exchange(log, {}); }

    bool mainShown() const override { return shown; }
    bool mainMinimized() const override { return minimized; }
    void showMain() override
    {
        log << "showMain";
        shown = true;
    }
    void restoreMain() override
    {
        log << "restoreMain";
        shown = true;
        minimized = false;
    }
    void activateMain() override { log << "activateMain"; }
    void hideMain() override
    {
        log << "hideMain";
        shown = false;
    }
    void minimizeMain() override
    {
        log << "minimizeMain";
        shown = true;
        minimized = true;
    }
    void focusMain(Focus control) override { log << (control == Focus::Start ? "focus comStart" : "focus ComHide"); }
    void centreMain() override { log << "centreMain"; }
    void showLed(const QString &percentage) override
    {
        log << "showLed " + percentage;
        led = percentage;
    }
    void showFeed() override { log << "showFeed"; }
    void setHeartbeat(bool running) override
    {
        log << (running ? "heartbeat on" : "heartbeat off");
        heartbeat = running;
    }
    void addTrayIcon() override { log << "addTrayIcon"; }
    void removeTrayIcon() override { log << "removeTrayIcon"; }
    bool trayAvailable() const override { return tray; }
    void setTrayTip(const QString &text) override { tip = text; }
    bool showTrayMessage(const QString &, const QString &text) override
    {
        if (!tray || !trayMessages)
            return false;
        messages << "tray: " + text;
        return true;
    }
    void showRemindersPaused(bool on) override { paused = on; }
    void openChart() override
    {
        log << "openChart";
        if (chartOpens)
            chartOpens();
        else
            m_state.ChartShowing = true;
    }
    void closeChart() override
    {
        log << "closeChart";
        m_state.ChartShowing = false;
    }
    void showReminderPopup() override
    {
        log << "showReminderPopup";
        popup = true;
    }
    void closeReminderPopup() override
    {
        log << "closeReminderPopup";
        popup = false;
    }
    bool reminderPopupShown() const override { return popup; }
    void showMicroRest() override
    {
        log << "showMicroRest";
        micro = true;
    }
    void closeMicroRest() override
    {
        log << "closeMicroRest";
        micro = false;
    }
    void openSettings() override
    {
        log << "openSettings";
        m_state.ConfigOpen = true;
    }
    void closeSettings() override
    {
        log << "closeSettings";
        m_state.ConfigOpen = false;
    }
    void openAbout() override { log << "openAbout"; }
    void closeAbout() override { log << "closeAbout"; }
    QString openHistory() override
    {
        log << "openHistory";
        return historyProblem;
    }
    void closeHistory() override { log << "closeHistory"; }
    bool windowInFront() const override { return front; }
    void showMessageBox(const QString &, const QString &text, bool overWindowInFront) override
    {
        messages << (overWindowInFront ? "box over: " : "box alone: ") + text;
    }
    void programEnded() override
    {
        log << "programEnded";
        ended = true;
    }

private:
    AppState &m_state;
};
