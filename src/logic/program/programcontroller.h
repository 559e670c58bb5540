#pragma once

#include "logic/chart/chartsession.h"
#include "logic/program/programwindows.h"
#include "logic/remind/idlewake.h"
#include "logic/remind/remindwarning.h"
#include "logic/remind/restscheduler.h"
#include "platform/useractivity.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct AppState;
class Autostart;
struct UserSettings;
class Clock;
class ClockChanges;
class Connectivity;
class FeedLoader;
class LinkOpener;
class NetworkAccess;
class Rwini;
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
    NetworkAccess &network;
    Connectivity &connectivity;
    // Seconds a start by the session waits for a notification area before
    // it shows the main window minimized instead.
    int trayWaitSeconds = 30;
    // What the desktop tells about the user (idle time, full screen,
    // do-not-disturb, the lock); null when nothing can be asked.
    UserActivity *activity = nullptr;
    // The eye-rest history the program's moments are told to; none keeps none.
    RunHistory *history = nullptr;
    // Tells of a clock set and a resume from a suspend; none: the program
    // looks at the clock a minute apart.
    ClockChanges *clockChanges = nullptr;
};

// Runs the program's life: the start-up in its order, showing and hiding
// the main window, the dialogs and links, the problems told to the user and
// the orderly end. It coordinates the parts it holds: the chart session (a
// run from its start to its end, with the statistic and the history) and
// the rest scheduler (reminders, micro-rests, the pause). It decides; the
// windows, reached through ProgramWindows, show. The windows' events come
// to the methods below.
class ProgramController final
{
public:
    ProgramController(const ProgramDeps &deps, ProgramWindows &windows);
    ~ProgramController();

    // The start-up. startedBySystem: the window then stays in the tray (or,
    // with no notification area in time, minimized).
    void Load(bool startedBySystem);
    // A wake of the program: whatever is due by now is done (at any moment,
    // as often as it comes: all is computed from the time that passed), and
    // the windows are told when to wake it next.
    void tick();

    // Commands.
    // Where a chart run was asked for: the main window's own buttons (and
    // its reminder note), or elsewhere (the tray, a notification).
    enum class ChartFrom { MainWindow, Elsewhere };
    // comStart (true), Comhand (false), or a countdown run from elsewhere.
    void StartChart(bool countdown, ChartFrom from = ChartFrom::MainWindow);
    void HideToTray();               // ComHide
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
    // The chart's first paint of a run is on the screen: the run's start is
    // logged now (the statistic and the history), not at the click.
    void ChartOnScreen();
    // The chart run reached the moment of the feed's daily refresh
    // (logic/feed/dailyrefresh.h): it is downloaded when it has not been
    // today.
    void ChartFeedRefreshDue();
    void ChartClosed(); // the chart window has closed: the run has ended
    // The settings dialog's OK or Apply: the choices are stored, the
    // session's autostart entry written or removed, and a new interval
    // between reminders counts on from the time already counted.
    void SettingsChosen(const UserSettings &chosen, Autostart &autostart);
    void SettingsClosed();
    void PopupOpenMain(); // the pop-up's button to the main window
    void PopupSnooze();   // the pop-up's 稍后提醒: again in ten minutes
    // The note before a reminder was answered: 推迟 5 分钟 (postpone), or
    // closed.
    void WarningAnswered(bool postpone);
    // How the micro-rest prompt ended.
    enum class MicroEnd {
        Taken,   // its countdown ran out
        Skipped, // 跳过
        Chart,   // 全屏远眺: a countdown chart run starts
        Unseen,  // it never reached the user (a notification that failed):
                 // not counted, offered again a minute of work later
    };
    void MicroRestEnded(MicroEnd end);

    const RestScheduler &rests() const { return m_rests; }
    FeedLoader &feedLoader() { return *m_feed; }

private:
    using Present = ProgramWindows::Present;
    using Focus = ProgramWindows::Focus;
    using Away = ProgramWindows::Away;
    using Dialog = ProgramWindows::Dialog;
    using ProblemPlace = ProgramWindows::ProblemPlace;

    // The one tray decision: show (by the given steps), hide, or nothing.
    template <typename Show> void showOrHide(Show show);
    void setPause(const QDateTime &until);
    // A rest is due: the main window comes forward, or the pop-up shows.
    void remind();
    // The start of the chart run on the screen, when it is not logged yet.
    void logChartStart();
    // A chart run; seconds: a countdown's length, the settings' when 0.
    void startChart(bool countdown, qint32 seconds, ChartFrom from);
    // The next wake is named to the windows, when the rests run.
    void rearm();
    void showTrayTip(const QString &tip);
    // The note before a reminder and the tray icon's face, after anything
    // that may change them; seconds until they next need a wake, or -1.
    qint64 showWarningAndFace();

    ProgramDeps m_deps;
    AppState &m_state;
    ProgramWindows &m_windows;
    ChartSession m_chart;
    // The desktop's answers, with its idle alarms waking the program
    // (logic/remind/idlewake).
    IdleWatchers m_idleWake;
    std::optional<UserActivity> m_activity;
    RestScheduler m_rests;
    RemindWarning m_warning;
    WaitReason m_reminderWaits = WaitReason::None; // as the last wake found it
    std::optional<TrayFace> m_trayFace;            // the face last shown
    std::unique_ptr<FeedLoader> m_feed;
    std::optional<qint64> m_trayWaitUntilMs; // monotonic
    QString m_trayTip;                       // the tip last written
    bool m_ending = false;
    bool m_chartFromMain = false; // the run on screen was asked for in the main window
    QStringList m_heldProblems; // found while the chart showed
};
