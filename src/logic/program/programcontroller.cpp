#include "programcontroller.h"

#include "logic/feed/feedloader.h"
#include "logic/history/runhistory.h"
#include "logic/program/settingssave.h"
#include "logic/tray/traylogic.h"
#include "platform/clock.h"
#include "platform/clockchanges.h"
#include "platform/openlink.h"
#include "platform/useractivity.h"
#include "state/appstate.h"
#include "state/product.h"
#include "state/settings.h"

#include <QCoreApplication>
#include <utility>

ProgramController::ProgramController(const ProgramDeps &deps, ProgramWindows &windows)
    : m_deps(deps)
    , m_state(deps.state)
    , m_windows(windows)
    , m_chart(deps.state, deps.ini, deps.clock, deps.history)
    , m_activity(WakingOnIdleAlarms(deps.activity, m_idleWake, [this] {
        // The user back after a while away, or away for a break's length, as
        // the desktop tells it: the rests are decided at once (not during a
        // chart run, which stops them).
        if (!m_ending && !m_state.ChartShowing)
            tick();
    }))
    , m_rests(deps.state, deps.ini, deps.clock, m_activity ? &*m_activity : nullptr)
    , m_feed(std::make_unique<FeedLoader>(deps.state, FeedContext{deps.network, deps.connectivity, deps.clock, deps.ini,
                                                                  deps.programFolder, deps.dataHost}))
{
    // A downloaded feed or picture that cannot be saved is told as the
    // settings' problems are; a download ends in the event loop, between
    // the windows' own work.
    m_feed->downloader().setProblemHandler([this](const QString &message) { ReportProblem(message); });
}

ProgramController::~ProgramController()
{
    if (m_deps.clockChanges)
        m_deps.clockChanges->watch({});
}

void ProgramController::Load(bool startedBySystem)
{
    const QStringList fellBack = LoadUserSettings(m_deps.ini, m_state);
    if (!fellBack.isEmpty())
        qWarning("quellmor: settings %s unreadable in config.ini; using their defaults",
                 qPrintable(fellBack.join(QStringLiteral(", "))));
    m_state.ConfigOpen = false;
    m_rests.start(m_deps.clock.now(), startedBySystem);
    // A clock set or a resume: what passed is counted at once, as time away
    // or none (not during a chart run, which stops the rests).
    if (m_deps.clockChanges)
        m_rests.setClockChangesTold(m_deps.clockChanges->watch([this] {
            if (!m_ending && !m_state.ChartShowing)
                tick();
        }));

    m_windows.programStarted();
    m_trayTip = ProductName();
    m_windows.showStatus({.paused = m_state.PausedUntil.isValid()});
    m_windows.showStatus({.led = m_chart.programStarted()});
    // What a download killed while saving left behind goes, as config.ini's
    // does.
    RemoveStaleDownloadTemporaries(m_deps.ini, m_deps.programFolder);
    m_feed->LoadFeed(true);
    m_windows.showStatus({.feed = true});

    if (!startedBySystem)
        m_windows.presentMain(Present::AsItWas, Focus::None);
    else if (!m_windows.seen().trayAvailable)
        // At log-in the panel that holds the tray often starts after the
        // program: wait for it hidden. Without one in the end, the window
        // must still be reachable, so it waits minimized on the taskbar.
        m_trayWaitUntilMs = m_deps.clock.monotonicMs() + std::max(1, m_deps.trayWaitSeconds) * qint64(1000);
    rearm();
}

void ProgramController::tick()
{
    const RestBeat beat = m_rests.tick(m_windows.seen().reminderShown);
    showTrayTip(beat.trayTip);
    if (beat.pauseEnded)
        m_windows.showStatus({.paused = false});
    m_reminderWaits = beat.reminderWaits;
    if (beat.remind)
        remind();
    if (beat.closeMicroRest)
        m_windows.showMicroRest(false);
    if (beat.showMicroRest)
        m_windows.showMicroRest(true);
    for (int i = 0; m_deps.history && i < beat.deferredByCall; ++i)
        m_deps.history->restDeferredByCall();
    m_chart.heartbeat();
    if (m_trayWaitUntilMs) {
        const ProgramWindows::Seen seen = m_windows.seen();
        if (seen.trayAvailable || seen.mainShown || m_ending) {
            m_trayWaitUntilMs.reset();
        } else if (m_deps.clock.monotonicMs() >= *m_trayWaitUntilMs) {
            m_trayWaitUntilMs.reset();
            m_windows.hideMain(Away::Minimized);
        }
    }
    rearm();
}

void ProgramController::showTrayTip(const QString &tip)
{
    // Written only when it says something new: the tip names minutes.
    if (tip == m_trayTip)
        return;
    m_trayTip = tip;
    m_windows.showStatus({.trayTip = tip});
}

qint64 ProgramController::showWarningAndFace()
{
    const bool held = m_rests.paused() || m_state.ConfigOpen || m_state.ChartShowing || m_windows.seen().reminderShown;
    const qint64 toDue = m_state.ChartShowing ? -1 : m_rests.reminder().secondsToDue();
    const RemindWarning::Situation warning{m_state.WarnBeforeRemind, toDue, held};
    const RemindWarning::Step step = m_warning.at(warning);
    if (step != RemindWarning::Step::None)
        m_windows.showRemindWarning(step == RemindWarning::Step::Show);
    const TrayState tray{m_rests.paused(), m_reminderWaits, RemindIntervalSeconds(m_state.RemindHours), toDue};
    if (const TrayFace face = TrayFaceFor(tray); face != m_trayFace) {
        m_trayFace = face;
        m_windows.showStatus({.trayFace = face});
    }
    const qint64 warn = m_warning.secondsToWake(warning);
    const qint64 redraw = SecondsToNextFace(tray);
    return warn < 0 ? redraw : redraw < 0 ? warn : std::min(warn, redraw);
}

void ProgramController::rearm()
{
    if (m_ending || m_state.ChartShowing) {
        if (!m_ending)
            showWarningAndFace(); // during a chart run: no note, no ring
        m_rests.expectWake(std::nullopt);
        return;
    }
    qint64 next = m_rests.nextWake(m_windows.seen().reminderShown);
    if (const qint64 face = showWarningAndFace(); face >= 0)
        next = std::min(next, m_deps.clock.monotonicMs() + face * 1000);
    // The history's save every few minutes, once it is open.
    if (const std::optional<qint64> history = m_chart.heartbeatDueMs())
        next = std::min(next, std::max(*history, m_deps.clock.monotonicMs()));
    // The wait for a notification area looks for one every second.
    if (m_trayWaitUntilMs)
        next = std::min(next, m_deps.clock.monotonicMs() + 1000);
    m_rests.expectWake(next);
    m_windows.wakeAt(next);
}

// Chart runs ------------------------------------------------------------------

void ProgramController::StartChart(bool countdown, ChartFrom from)
{
    startChart(countdown, 0, from);
}

void ProgramController::startChart(bool countdown, qint32 seconds, ChartFrom from)
{
    // A run already on screen keeps its start and its seconds.
    if (!m_chart.begin(countdown, seconds))
        return;
    // A run from the main window brings it back when it ends; one from the
    // tray, a notification or a micro-rest leaves it as it was, and the
    // keyboard goes back to the window that had it.
    m_chartFromMain = from == ChartFrom::MainWindow;
    m_windows.showReminderNote({});
    m_windows.setHeartbeat(false);
    if (m_rests.chartStarted(m_deps.clock.now()))
        m_windows.showMicroRest(false);
    m_windows.showChart();
    rearm();
}

void ProgramController::ChartOnScreen()
{
    logChartStart();
}

void ProgramController::logChartStart()
{
    if (const auto led = m_chart.logStart())
        m_windows.showStatus({.led = *led});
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
    m_windows.showStatus({.led = led});
    rearm();
    m_windows.setHeartbeat(true);
    if (!m_state.ConfigOpen && std::exchange(m_chartFromMain, false))
        m_windows.presentMain(Present::InFront, Focus::Hide);
    for (const QString &message : std::exchange(m_heldProblems, {}))
        ReportProblem(message);
}

// Showing and hiding ----------------------------------------------------------

void ProgramController::HideToTray()
{
    // Hiding also takes the window off the taskbar. Without a notification
    // area a hidden window could not be reached again: minimize instead.
    m_windows.hideMain(m_windows.seen().trayAvailable ? Away::Hidden : Away::Minimized);
}

void ProgramController::ShowFromTray()
{
    m_windows.showStatus({.led = m_chart.mainWindowShown()});
    m_windows.showReminder(false);
    m_windows.presentMain(Present::RestoredInFront, Focus::Start);
    rearm();
}

template <typename Show> void ProgramController::showOrHide(Show show)
{
    const ProgramWindows::Seen seen = m_windows.seen();
    switch (DecideTrayClick(seen.mainMinimized, seen.mainShown, m_state.ConfigOpen)) {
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
    const bool minimized = m_windows.seen().mainMinimized;
    showOrHide([this, minimized] {
        m_windows.showStatus({.led = m_chart.mainWindowShown()});
        if (minimized) {
            m_windows.presentMain(Present::Restored, Focus::Start);
        } else {
            m_windows.showReminder(false);
            m_windows.presentMain(Present::InFront, Focus::Start);
        }
    });
    rearm();
}

void ProgramController::ActivateFromOtherStart()
{
    if (m_ending)
        return;
    m_windows.presentMain(Present::RestoredInFront, Focus::None);
}

void ProgramController::PopupOpenMain()
{
    // A window hidden while minimized stays minimized.
    m_windows.presentMain(Present::AsItWas, Focus::Start);
}

// Rests ---------------------------------------------------------------------

void ProgramController::remind()
{
    if (m_windows.seen().mainShown) {
        m_windows.presentMain(Present::Reminding, Focus::Start);
        m_windows.showReminderNote(m_deps.clock.now());
    } else {
        m_windows.showReminder(true);
    }
    // The panel's default feed is read again from the local files.
    if (IsDefaultFeed(m_state.FeedItems)) {
        m_feed->LoadFeed(true);
        m_windows.showStatus({.feed = true});
    }
}

void ProgramController::WarningAnswered(bool postpone)
{
    m_warning.dismissed();
    if (postpone)
        m_rests.postpone(m_deps.clock.now(), RemindWarning::PostponeSeconds);
    rearm();
}

void ProgramController::PopupSnooze()
{
    m_windows.showReminderNote({});
    m_rests.snooze(m_deps.clock.now());
    rearm();
}


void ProgramController::MicroRestEnded(MicroEnd end)
{
    if (m_ending)
        return;
    if (end == MicroEnd::Unseen) {
        if (m_rests.microRestUnseen())
            rearm();
        return;
    }
    if (!m_rests.microRestEnded())
        return;
    rearm();
    if (m_deps.history)
        m_deps.history->microRest(end != MicroEnd::Skipped);
    // 全屏远眺: the prompt's own rest on the whole screen, a countdown run
    // ended as any other.
    if (end == MicroEnd::Chart)
        startChart(true, m_state.MicroSeconds, ChartFrom::Elsewhere);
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
    m_windows.showStatus({.paused = m_rests.paused()});
    rearm();
}

// Dialogs and links -----------------------------------------------------------

void ProgramController::OpenSettings(bool fromTrayMenu)
{
    if (fromTrayMenu && m_state.ChartShowing)
        return;
    m_windows.hideMain(Away::Hidden);
    if (fromTrayMenu)
        m_windows.showReminder(false);
    // Up before the dialog is built, so no reminder comes meanwhile.
    m_state.ConfigOpen = true;
    m_windows.openDialog(Dialog::Settings);
    rearm();
}

void ProgramController::SettingsChosen(const UserSettings &chosen, Autostart &autostart)
{
    // Told while the state still holds the old interval.
    m_rests.intervalChanged(chosen.RemindHours, m_deps.clock.now());
    const QString problem = SaveChosenSettings(chosen, m_state, m_deps.ini, autostart);
    rearm();
    // In a box of its own, which outlives the dialog that OK closes.
    if (!problem.isEmpty())
        m_windows.tellProblem(problem, ProblemPlace::OwnBox);
}

void ProgramController::SettingsClosed()
{
    m_state.ConfigOpen = false;
    if (m_ending)
        return;
    rearm();
    m_windows.presentMain(Present::InFront, Focus::None);
}

void ProgramController::OpenAbout()
{
    m_windows.showReminder(false);
    m_windows.openDialog(Dialog::About);
    rearm();
}

void ProgramController::OpenHistory()
{
    // Like the settings: not from the tray menu under a chart run.
    if (m_state.ChartShowing || m_ending)
        return;
    m_windows.showReminder(false);
    const QString problem = m_windows.openDialog(Dialog::History);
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
    if (m_windows.seen().windowInFront)
        m_windows.tellProblem(message, ProblemPlace::OverWindowInFront);
    else if (!m_windows.tellProblem(message, ProblemPlace::TrayBalloon))
        m_windows.tellProblem(message, ProblemPlace::OwnBox);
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
    // A run still on the screen is counted, from its start, before the
    // program's own time; its end comes as the chart closes.
    logChartStart();
    const QString led = m_chart.programEnded();
    m_rests.closeMicroRest();
    m_windows.endProgram(led);
}
