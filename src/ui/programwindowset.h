#pragma once

#include "logic/program/programwindows.h"

#include <QObject>
#include <QPointer>

#include <memory>

struct AppState;
class Autostart;
class Clock;
class HistoryFormLoader;
class HistorySource;
class LinkOpener;
class ProgramController;
class QWidget;
class Rwini;
class TrayModule;
class aboutus;
class configform;
class mainform;
class microrestform;
class showform;
class startboxform;

// What the windows are built from.
struct WindowDeps
{
    AppState &state;
    Clock &clock;
    Rwini &ini;
    QString programFolder;
    QString webHost;
    LinkOpener &opener;
    Autostart &autostart;
    // What the history window shows; none opens none.
    HistorySource *history = nullptr;
    // Where the history window's plug-in is; empty: beside the executable.
    QString pluginFolder = QString();
};

// The program's real windows and tray icon: the main window from the start,
// the others when first asked for. It carries out what the controller asks
// and hands the windows' events to it: the one place that knows both.
class ProgramWindowSet final : public QObject, public ProgramWindows
{
    Q_OBJECT
public:
    explicit ProgramWindowSet(const WindowDeps &deps);
    ~ProgramWindowSet() override;

    // Where the windows' events go; once, before the start-up.
    void attach(ProgramController &controller);

    mainform &main() const { return *m_main; }
    showform *chartWindow() const { return m_chart; }
    startboxform *reminderPopup() const;
    microrestform *microRestPrompt() const;
    configform *settingsDialog() const;
    aboutus *aboutBox() const;
    QWidget *historyWindow() const;
    TrayModule &tray() const { return *m_tray; }

    // ProgramWindows
    Seen seen() const override;
    void programStarted() override;
    void presentMain(Present how, Focus focus) override;
    void hideMain(Away how) override;
    void showStatus(const Status &status) override;
    void setHeartbeat(bool running) override;
    void showChart() override;
    void showReminder(bool shown) override;
    void showMicroRest(bool shown) override;
    QString openDialog(Dialog dialog) override;
    bool tellProblem(const QString &text, ProblemPlace place) override;
    void endProgram(const QString &led) override;

Q_SIGNALS:
    // The program has ended its orderly unload and may quit.
    void ended();

private:
    void openSettings();
    void openAbout();
    QString openHistory();
    // A dialog comes back to view whatever state it was left in.
    static void bringForward(QWidget *window);

    WindowDeps m_deps;
    ProgramController *m_controller = nullptr;
    std::unique_ptr<mainform> m_main;
    TrayModule *m_tray = nullptr;
    showform *m_chart = nullptr; // created on first use, kept for the program's life
    QPointer<startboxform> m_popup;
    QPointer<microrestform> m_micro;
    QPointer<configform> m_config;
    QPointer<aboutus> m_about;
    std::unique_ptr<HistoryFormLoader> m_historyLoader; // made when the window is first asked for
    QPointer<QWidget> m_history;
};
