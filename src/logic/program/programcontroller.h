#pragma once

#include "logic/chart/runlog.h"
#include "logic/program/programwindows.h"
#include "logic/remind/activitywatch.h"
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "state/historystore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct AppState;
class Clock;
class Connectivity;
class FeedLoader;
class LinkOpener;
class QNetworkAccessManager;
class Rwini;
struct UserActivity;
class RunHistory;

// Everything the program's life needs, built once by the composition root.
struct ProgramDeps
{
    AppState &state;
    Clock &clock;
    Rwini &ini;
    QString programFolder;
    QString webHost;  // host[:port] of the product web site
    QString dataHost; // host[:port] of the data server that serves the feed
    LinkOpener &opener;
    QNetworkAccessManager &network;
    Connectivity &connectivity;
    // Heartbeats a start by the session waits for a notification area before
    // it shows the main window minimized instead.
    int trayWaitSeconds = 30;
    // What the desktop tells about the user (idle time, full screen,
    // do-not-disturb, the lock); null when nothing can be asked.
    UserActivity *activity = nullptr;
    // The eye-rest history the program's moments are told to; none keeps none.
    RunHistory *history = nullptr;
};

// Runs the program's life: the start-up in its order, chart runs, showing
// and hiding the main window, the reminder clock's reactions, the feed's
// refresh points and the orderly end. It decides; the windows, reached
// through ProgramWindows, show. The windows forward their events to the
// methods below.
class ProgramController final : private ReminderTarget
{
public:
    static QString Title(); // the main window's title, the tray's tip at start

    ProgramController(const ProgramDeps &deps, ProgramWindows &windows);
    ~ProgramController() override;

    // Whether the command line asks for a start by the session's autostart
    // entry ("sys", see CommandLine).
    static bool StartedBySystem(const QStringList &arguments);

    // The start-up. startedBySystem: the window then stays in the tray (or,
    // with no notification area in time, minimized).
    void Load(bool startedBySystem);
    // One second of the heartbeat.
    void tick();

    // Commands.
    void StartChart(bool countdown); // comStart (true), Comhand (false)
    void UpdateRunLog(RunLog::Kind kind);
    void HideToTray(); // ComHide
    void ShowFromTray();
    void TrayClicked();                   // a left click on the tray icon
    void ToggleShow();                    // mnuShow
    void OpenSettings(bool fromTrayMenu); // LabConfig (false), mnuConfig (true)
    void OpenAbout();                     // mnuAbout
    void OpenHistory();                   // mnuHistory, a click on the LED digits
    void OpenWebSite();                   // mnuWeb
    void OpenFeedLink(int row);           // a headline or a panel picture
    void Exit();                          // mnuExit
    // The tray menu's 暂停提醒 items and 恢复提醒. The pause is stored, so
    // it holds across a restart, and ends by itself.
    void PauseReminders(RemindPause pause);
    void ResumeReminders();
    // Another start of the program asked this one to come forward.
    void ActivateFromOtherStart();
    // Tells the user once about a problem (the settings store's, say).
    void ReportProblem(const QString &message);

    // What the windows report.
    // The main window is asked to close; false keeps it (hidden instead).
    bool MainCloseRequested(bool byUser);
    void ChartRunLog(int kind); // the chart window's run log moments
    // The chart's first paint of a run is on the screen: the run's start is
    // logged now (UpdateRunLog 1 and the history), not at the click.
    void ChartOnScreen();
    void ChartFeedRefreshDue(); // the chart run reached its feed refresh point
    void ChartClosed();         // the chart window's own part of closing is done
    void SettingsClosed();
    void PopupOpenMain(); // the pop-up's button to the main window
    void PopupSnooze();   // the pop-up's 稍后提醒: again in ten minutes
    // How the micro-rest prompt ended.
    enum class MicroEnd {
        Taken,   // its countdown ran out
        Skipped, // 跳过
        Chart,   // 全屏远眺: a countdown chart run starts
    };
    void MicroRestEnded(MicroEnd end);

    bool ending() const { return m_ending; }
    bool unloaded() const { return m_unloaded; }
    RemindClock &remindClock() { return m_remind; }
    MicroRestClock &microRestClock() { return m_micro; }
    bool microRestShown() const { return m_microShown; }
    FeedLoader &feedLoader() { return *m_feed; }
    const QString &programFolder() const { return m_deps.programFolder; }

private:
    // ReminderTarget
    bool mainWindowShown() override;
    void bringMainWindowForward() override;
    void showReminderPopup() override;
    void setTrayTip(const QString &text) override;
    void reloadLocalFeed() override;

    // The one tray decision: show (by the given steps), hide, or nothing.
    template <typename Show> void showOrHide(Show show);
    void unload();
    void setPause(const QDateTime &until);
    // The micro-rest's part of a heartbeat, after the reminder's.
    void tickMicroRest(const RemindSituation &seen, const RemindDecision &reminder);
    void closeMicroRest();
    // The start of the chart run on the screen, when it is not logged yet.
    void logChartStart();

    ProgramDeps m_deps;
    AppState &m_state;
    ProgramWindows &m_windows;
    RunLog m_runLog;
    RemindClock m_remind;
    MicroRestClock m_micro;
    bool m_microShown = false;
    ActivityWatch m_watch;
    std::unique_ptr<FeedLoader> m_feed;
    int m_trayWaitLeft = 0;
    bool m_ending = false;
    QStringList m_heldProblems; // found while the chart showed
    bool m_unloaded = false;
    // A chart run started and not yet logged: its mode and when it started.
    struct ChartStart
    {
        HistoryRun::Mode mode;
        QDateTime at;
    };
    std::optional<ChartStart> m_chartStartToLog;
};
