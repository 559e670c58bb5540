#include "programcontroller.h"

#include "logic/chart/chartrun.h"
#include "logic/feed/feedloader.h"
#include "logic/history/runhistory.h"
#include "logic/program/commandline.h"
#include "logic/tray/traylogic.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/openlink.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "state/settings.h"

#include <QCoreApplication>
#include <utility>

QString ProgramController::Title()
{
    return QCoreApplication::translate("ProgramController", "Quellmor电脑版");
}

ProgramController::ProgramController(const ProgramDeps &deps, ProgramWindows &windows)
    : m_deps(deps)
    , m_state(deps.state)
    , m_windows(windows)
    , m_runLog(deps.ini, deps.clock)
    , m_remind(deps.state, deps.clock, static_cast<ReminderTarget &>(*this))
    , m_micro(deps.state)
    , m_watch(deps.activity)
    , m_feed(std::make_unique<FeedLoader>(deps.state, FeedContext{deps.network, deps.connectivity, deps.clock, deps.ini,
                                                                  deps.programFolder, deps.dataHost}))
{
    // A downloaded feed or picture that cannot be saved is told as the
    // settings' problems are; a download ends in the event loop, between
    // the windows' own work.
    m_feed->downloader().setProblemHandler([this](const QString &message) { ReportProblem(message); });
}

ProgramController::~ProgramController() = default;

bool ProgramController::StartedBySystem(const QStringList &arguments)
{
    return CommandLine::Parse(arguments).startedBySystem;
}

void ProgramController::Load(bool startedBySystem)
{
    const QStringList fellBack = LoadUserSettings(m_deps.ini, m_state);
    if (!fellBack.isEmpty())
        qWarning("quellmor: settings %s unreadable in config.ini; using their defaults",
                 qPrintable(fellBack.join(QStringLiteral(", "))));
    m_state.ConfigOpen = false;
    ArmReminderAtStart(m_state, m_deps.clock, false);
    // A pause chosen before the program ended holds on.
    m_state.PausedUntil =
        StoredPauseEnd(DateText::ParseDateTime(Settings::Peek(m_deps.ini, Settings::PauseUntil)), m_deps.clock.now());

    m_windows.addTrayIcon();
    m_windows.setTrayTip(Title());
    m_windows.showRemindersPaused(m_state.PausedUntil.isValid());
    m_windows.setHeartbeat(true);

    if (startedBySystem)
        ArmReminderAtStart(m_state, m_deps.clock, true);
    m_windows.centreMain();
    UpdateRunLog(RunLog::ProgramStart);
    if (m_deps.history)
        m_deps.history->programStarted();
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
    const QDateTime now = m_deps.clock.now();
    if (m_state.PausedUntil.isValid() && !PauseHolds(m_state.PausedUntil, now))
        setPause(QDateTime()); // over by itself
    RemindSituation seen;
    // The desktop is asked as the nearer of the two falls due.
    m_watch.observe(now, std::min(m_remind.secondsToDue(), m_micro.secondsToDue()), RemindRulesOf(m_state), seen);
    seen.now = now;
    tickMicroRest(seen, m_remind.tick(seen));
    if (m_deps.history)
        m_deps.history->heartbeat();
    if (m_trayWaitLeft > 0) {
        if (m_windows.trayAvailable() || m_windows.mainShown() || m_ending)
            m_trayWaitLeft = 0;
        else if (--m_trayWaitLeft == 0)
            m_windows.minimizeMain();
    }
}

void ProgramController::UpdateRunLog(RunLog::Kind kind)
{
    m_windows.showLed(m_runLog.UpdateRunLog(kind));
}

// Chart runs ------------------------------------------------------------------

void ProgramController::StartChart(bool countdown)
{
    // A run already on screen keeps its start and its seconds.
    if (m_state.ChartShowing)
        return;
    m_state.ChartSeconds = countdown ? CountdownSeconds(m_state.DelayMinutes) : -1;
    m_windows.setHeartbeat(false);
    closeMicroRest();
    m_windows.openChart();
    m_state.RemindElapsed = 0;
    m_micro.startAgain();
    // The run's start is written once the chart is on the screen (see
    // ChartOnScreen): the user's chart does not wait for the disk.
    m_chartStartToLog =
        ChartStart{countdown ? HistoryRun::Mode::Countdown : HistoryRun::Mode::Manual, m_deps.clock.now()};
}

void ProgramController::ChartOnScreen()
{
    logChartStart();
}

void ProgramController::logChartStart()
{
    if (!m_chartStartToLog)
        return;
    const ChartStart start = *std::exchange(m_chartStartToLog, std::nullopt);
    // Logged at the click's time, however late.
    m_windows.showLed(m_runLog.UpdateRunLog(RunLog::ChartOpened, start.at));
    if (m_deps.history)
        m_deps.history->chartStarted(start.mode, start.at);
}

void ProgramController::ChartRunLog(int kind)
{
    // A run that ends before its first paint still has its start logged.
    if (kind == RunLog::ChartClosed)
        logChartStart();
    UpdateRunLog(RunLog::Kind(kind));
    if (kind == RunLog::ChartClosed && m_deps.history) {
        // A run that reached its last second ended by itself; any other was
        // left by the user.
        const bool ranOut = m_state.ChartSeconds == 0 || m_state.ChartSeconds <= ChartRun::ManualLimit;
        m_deps.history->chartEnded(m_ending ? HistoryRun::End::ProgramEnd
                                   : ranOut ? HistoryRun::End::Countdown
                                            : HistoryRun::End::User);
    }
}

void ProgramController::ChartFeedRefreshDue()
{
    m_feed->LoadFeed(false);
}

void ProgramController::ChartClosed()
{
    if (m_ending)
        return;
    m_watch.heartbeatResumed();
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
    UpdateRunLog(RunLog::MainWindowShown);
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
        UpdateRunLog(RunLog::MainWindowShown);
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

// Reminder clock --------------------------------------------------------------

bool ProgramController::mainWindowShown()
{
    return m_windows.mainShown();
}

void ProgramController::bringMainWindowForward()
{
    m_windows.restoreMain();
    m_windows.activateMain();
    m_windows.focusMain(ProgramWindows::Focus::Start);
}

void ProgramController::showReminderPopup()
{
    m_windows.showReminderPopup();
}

void ProgramController::setTrayTip(const QString &text)
{
    m_windows.setTrayTip(text);
}

void ProgramController::reloadLocalFeed()
{
    m_feed->LoadFeed(true);
    m_windows.showFeed();
}

void ProgramController::PopupSnooze()
{
    m_remind.snooze();
}

// Micro-rests -----------------------------------------------------------------

void ProgramController::tickMicroRest(const RemindSituation &seen, const RemindDecision &reminder)
{
    // Never both at once: a reminder that came wins, and the micro-rest
    // due with it is dropped; the reminder pop-up still open is a rest
    // offered already.
    if (reminder.action == RemindAction::Show || m_windows.reminderPopupShown()) {
        closeMicroRest();
        m_micro.startAgain();
        return;
    }
    // The prompt on screen: work is counted again from its end.
    if (m_microShown) {
        m_micro.startAgain();
        return;
    }
    if (m_micro.tick(seen).action != RemindAction::Show)
        return;
    m_micro.startAgain();
    m_microShown = true;
    m_windows.showMicroRest();
}

void ProgramController::closeMicroRest()
{
    if (!m_microShown)
        return;
    m_microShown = false;
    m_windows.closeMicroRest();
}

void ProgramController::MicroRestEnded(MicroEnd end)
{
    if (!m_microShown || m_ending)
        return;
    m_microShown = false;
    m_micro.startAgain();
    if (m_deps.history)
        m_deps.history->microRest(end != MicroEnd::Skipped);
    if (end == MicroEnd::Chart)
        StartChart(true);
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
    m_state.PausedUntil = until;
    if (until.isValid())
        Settings::WriteDateTime(m_deps.ini, Settings::PauseUntil, until);
    else
        Settings::Write(m_deps.ini, Settings::PauseUntil, QString::fromLatin1(Settings::PauseUntil.installed));
    m_windows.showRemindersPaused(until.isValid());
}

// Dialogs and links -----------------------------------------------------------

void ProgramController::OpenSettings(bool fromTrayMenu)
{
    if (fromTrayMenu && m_state.ChartShowing)
        return;
    m_windows.hideMain();
    if (fromTrayMenu)
        m_windows.closeReminderPopup();
    m_windows.openSettings();
}

void ProgramController::SettingsClosed()
{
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
    UpdateRunLog(RunLog::ProgramEnd);
    if (m_deps.history) {
        // The chart closes after this: its run ends with the program.
        if (m_state.ChartShowing)
            m_deps.history->chartEnded(HistoryRun::End::ProgramEnd);
        m_deps.history->programEnded();
    }
    m_windows.removeTrayIcon();
}
