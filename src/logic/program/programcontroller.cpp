#include "programcontroller.h"

#include "logic/feed/feedloader.h"
#include "logic/history/runhistory.h"
#include "logic/program/settingssave.h"
#include "logic/tray/traylogic.h"
#include "platform/clock.h"
#include "platform/openlink.h"
#include "state/appstate.h"
#include "state/product.h"
#include "state/settings.h"

#include <QCoreApplication>
#include <utility>

QString ProgramController::Title()
{
    return ProductName();
}

ProgramController::ProgramController(const ProgramDeps &deps, ProgramWindows &windows)
    : m_deps(deps)
    , m_state(deps.state)
    , m_windows(windows)
    , m_chart(deps.state, deps.ini, deps.clock, deps.history)
    , m_rests(deps.state, deps.ini, deps.activity)
    , m_feed(std::make_unique<FeedLoader>(deps.state, FeedContext{deps.network, deps.connectivity, deps.clock, deps.ini,
                                                                  deps.programFolder, deps.dataHost}))
{
    // A downloaded feed or picture that cannot be saved is told as the
    // settings' problems are; a download ends in the event loop, between
    // the windows' own work.
    m_feed->downloader().setProblemHandler([this](const QString &message) { ReportProblem(message); });
}

ProgramController::~ProgramController() = default;

void ProgramController::Load(bool startedBySystem)
{
    const QStringList fellBack = LoadUserSettings(m_deps.ini, m_state);
    if (!fellBack.isEmpty())
        qWarning("quellmor: settings %s unreadable in config.ini; using their defaults",
                 qPrintable(fellBack.join(QStringLiteral(", "))));
    m_state.ConfigOpen = false;
    m_rests.start(m_deps.clock.now(), startedBySystem);

    m_windows.addTrayIcon();
    m_windows.setTrayTip(Title());
    m_windows.showRemindersPaused(m_state.PausedUntil.isValid());
    m_windows.setHeartbeat(true);

    m_windows.centreMain();
    m_windows.showLed(m_chart.programStarted());
    // What a download killed while saving left behind goes, as config.ini's
    // does.
    RemoveStaleDownloadTemporaries(m_deps.ini, m_deps.programFolder);
    m_feed->LoadFeed(true);
    m_windows.showFeed();

    if (!startedBySystem)
        m_windows.showMain();
    else if (!m_windows.trayAvailable())
        // At log-in the panel that holds the tray often starts after the
        // program: wait for it hidden. Without one in the end, the window
        // must still be reachable, so it waits minimized on the taskbar.
        m_trayWaitLeft = std::max(1, m_deps.trayWaitSeconds);
}

void ProgramController::tick()
{
    const RestBeat beat = m_rests.tick(m_deps.clock.now(), m_windows.reminderPopupShown());
    if (beat.pauseEnded)
        m_windows.showRemindersPaused(false);
    m_windows.setTrayTip(beat.trayTip);
    if (beat.remind)
        remind();
    if (beat.closeMicroRest)
        m_windows.closeMicroRest();
    if (beat.showMicroRest)
        m_windows.showMicroRest();
    m_chart.heartbeat();
    if (m_trayWaitLeft > 0) {
        if (m_windows.trayAvailable() || m_windows.mainShown() || m_ending)
            m_trayWaitLeft = 0;
        else if (--m_trayWaitLeft == 0)
            m_windows.minimizeMain();
    }
}

// Chart runs ------------------------------------------------------------------

void ProgramController::StartChart(bool countdown)
{
    startChart(countdown, 0);
}

void ProgramController::startChart(bool countdown, qint32 seconds)
{
    // A run already on screen keeps its start and its seconds.
    if (!m_chart.begin(countdown, seconds))
        return;
    m_windows.setHeartbeat(false);
    if (m_rests.chartStarted(m_deps.clock.now()))
        m_windows.closeMicroRest();
    m_windows.openChart();
}

void ProgramController::ChartOnScreen()
{
    logChartStart();
}

void ProgramController::logChartStart()
{
    if (const auto led = m_chart.logStart())
        m_windows.showLed(*led);
}

void ProgramController::ChartFeedRefreshDue()
{
    m_feed->LoadFeed(false);
}

void ProgramController::ChartClosed()
{
    // A run that ends before its first paint still has its start logged;
    // one that the program's end closes is counted too.
    logChartStart();
    const QString led = m_chart.ended(m_ending);
    m_rests.chartEnded(m_deps.clock.now());
    if (m_ending)
        return;
    m_windows.showLed(led);
    m_rests.heartbeatResumed();
    m_windows.setHeartbeat(true);
    if (!m_state.ConfigOpen) {
        m_windows.showMain();
        m_windows.activateMain();
        m_windows.focusMain(ProgramWindows::Focus::Hide);
    }
    for (const QString &message : std::exchange(m_heldProblems, {}))
        ReportProblem(message);
}

// Showing and hiding ----------------------------------------------------------

void ProgramController::HideToTray()
{
    // Hiding also takes the window off the taskbar. Without a notification
    // area a hidden window could not be reached again: minimize instead.
    if (m_windows.trayAvailable())
        m_windows.hideMain();
    else
        m_windows.minimizeMain();
}

void ProgramController::ShowFromTray()
{
    m_windows.showLed(m_chart.mainWindowShown());
    m_windows.closeReminderPopup();
    m_windows.restoreMain();
    m_windows.activateMain();
    m_windows.focusMain(ProgramWindows::Focus::Start);
}

template <typename Show> void ProgramController::showOrHide(Show show)
{
    switch (DecideTrayClick(m_windows.mainMinimized(), m_windows.mainShown(), m_state.ConfigOpen)) {
    case TrayClickAction::Show:
        show();
        break;
    case TrayClickAction::Hide:
        HideToTray();
        break;
    case TrayClickAction::Nothing:
        break;
    }
}

void ProgramController::TrayClicked()
{
    showOrHide([this] { ShowFromTray(); });
}

void ProgramController::ToggleShow()
{
    // The tray's decision, with the menu's own show steps: a minimized
    // window is only restored, and the pop-up stays.
    const bool minimized = m_windows.mainMinimized();
    showOrHide([this, minimized] {
        m_windows.showLed(m_chart.mainWindowShown());
        if (minimized) {
            m_windows.restoreMain();
        } else {
            m_windows.closeReminderPopup();
            m_windows.showMain();
            m_windows.activateMain();
        }
        m_windows.focusMain(ProgramWindows::Focus::Start);
    });
}

void ProgramController::ActivateFromOtherStart()
{
    if (m_ending)
        return;
    m_windows.restoreMain();
    m_windows.activateMain();
}

void ProgramController::PopupOpenMain()
{
    m_windows.showMain(); // in its current state: a window hidden while minimized stays minimized
    m_windows.focusMain(ProgramWindows::Focus::Start);
}

// Rests ---------------------------------------------------------------------

void ProgramController::remind()
{
    if (m_windows.mainShown()) {
        m_windows.restoreMain();
        m_windows.activateMain();
        m_windows.focusMain(ProgramWindows::Focus::Start);
    } else {
        m_windows.showReminderPopup();
    }
    // The panel's default feed is read again from the local files.
    if (IsDefaultFeed(m_state.FeedItems)) {
        m_feed->LoadFeed(true);
        m_windows.showFeed();
    }
}

void ProgramController::PopupSnooze()
{
    m_rests.snooze(m_deps.clock.now());
}


void ProgramController::closeMicroRest()
{
    if (m_rests.closeMicroRest())
        m_windows.closeMicroRest();
}

void ProgramController::MicroRestEnded(MicroEnd end)
{
    if (m_ending || !m_rests.microRestEnded())
        return;
    if (m_deps.history)
        m_deps.history->microRest(end != MicroEnd::Skipped);
    // 全屏远眺: the prompt's own rest on the whole screen, a countdown run
    // ended as any other.
    if (end == MicroEnd::Chart)
        startChart(true, m_state.MicroSeconds);
}

void ProgramController::PauseReminders(RemindPause pause)
{
    setPause(PauseEnd(pause, m_deps.clock.now()));
}

void ProgramController::ResumeReminders()
{
    setPause(QDateTime());
}

void ProgramController::setPause(const QDateTime &until)
{
    m_rests.setPause(until);
    m_windows.showRemindersPaused(m_rests.paused());
}

// Dialogs and links -----------------------------------------------------------

void ProgramController::OpenSettings(bool fromTrayMenu)
{
    if (fromTrayMenu && m_state.ChartShowing)
        return;
    m_windows.hideMain();
    if (fromTrayMenu)
        m_windows.closeReminderPopup();
    // Up before the dialog is built, so no reminder comes meanwhile.
    m_state.ConfigOpen = true;
    m_windows.openSettings();
}

void ProgramController::SettingsChosen(const UserSettings &chosen, Autostart &autostart)
{
    // Told while the state still holds the old interval.
    m_rests.intervalChanged(chosen.RemindHours, m_deps.clock.now());
    const QString problem = SaveChosenSettings(chosen, m_state, m_deps.ini, autostart);
    // In a box of its own, which outlives the dialog that OK closes.
    if (!problem.isEmpty())
        m_windows.showMessageBox(Title(), problem, false);
}

void ProgramController::SettingsClosed()
{
    m_state.ConfigOpen = false;
    if (m_ending)
        return;
    m_windows.showMain();
    m_windows.activateMain();
}

void ProgramController::OpenAbout()
{
    m_windows.closeReminderPopup();
    m_windows.openAbout();
}

void ProgramController::OpenHistory()
{
    // Like the settings: not from the tray menu under a chart run.
    if (m_state.ChartShowing || m_ending)
        return;
    m_windows.closeReminderPopup();
    const QString problem = m_windows.openHistory();
    if (!problem.isEmpty())
        ReportProblem(QCoreApplication::translate("ProgramController", "无法打开用眼记录：%1。").arg(problem));
}

void ProgramController::OpenWebSite()
{
    OpenLink(QStringLiteral("http://") + m_deps.webHost, m_deps.programFolder, m_deps.opener);
}

void ProgramController::OpenFeedLink(int row)
{
    if (row < 0 || row >= FeedRows)
        return;
    OpenLink(m_state.FeedItems[row].url, m_deps.programFolder, m_deps.opener);
}

void ProgramController::ReportProblem(const QString &message)
{
    // Nothing is put over the chart: what is found during a run (the
    // history opened at its start, say) is told when it ends.
    if (m_state.ChartShowing && !m_ending) {
        m_heldProblems << message;
        return;
    }
    // Over the window the user looks at; in the tray, the icon's balloon;
    // with neither, a box of its own, so the user learns it all the same.
    if (m_windows.windowInFront()) {
        m_windows.showMessageBox(Title(), message, true);
        return;
    }
    if (!m_windows.showTrayMessage(Title(), message))
        m_windows.showMessageBox(Title(), message, false);
}

// Ending ----------------------------------------------------------------------

bool ProgramController::MainCloseRequested(bool byUser)
{
    // Only the user's own close from the title bar may be turned into hiding.
    if (!m_ending && byUser && m_state.MinimizeToTray) {
        HideToTray();
        return false;
    }
    Exit();
    return true;
}

void ProgramController::Exit()
{
    if (m_ending)
        return;
    m_ending = true;
    unload();
    // The other windows in the order they can have been opened; none of them
    // brings the main window back while the program ends.
    if (m_state.ChartShowing)
        m_windows.closeChart();
    m_windows.closeSettings();
    m_windows.closeReminderPopup();
    closeMicroRest();
    m_windows.closeAbout();
    m_windows.closeHistory();
    m_windows.hideMain();
    m_windows.programEnded();
}

void ProgramController::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_windows.setHeartbeat(false);
    logChartStart();
    m_windows.showLed(m_chart.programEnded());
    m_windows.removeTrayIcon();
}
