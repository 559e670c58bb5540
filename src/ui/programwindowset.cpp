#include "programwindowset.h"

#include "logic/program/programcontroller.h"
#include "logic/program/settingssave.h"
#include "platform/clock.h"
#include "platform/notifications.h"
#include "state/appstate.h"
#include "state/product.h"
#include "ui/aboutus.h"
#include "ui/configform.h"
#include "ui/historyloader.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/remindwarningform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"
#include "ui/traymodule.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <QWindow>

#include <algorithm>

namespace {

// The keys of the notifications' choices.
const QString OpenMainKey = QStringLiteral("default"); // a click on the notification itself
const QString StartKey = QStringLiteral("start");
const QString LaterKey = QStringLiteral("later");
const QString SkipKey = QStringLiteral("skip");
const QString ChartKey = QStringLiteral("chart");

// How long a window restored without the keyboard refuses it: long enough
// for the window manager to have mapped it.
constexpr int RefuseKeyboardMs = 1000;

} // namespace

template <typename F> auto ProgramWindowSet::fromUser(F f)
{
    return [this, f](auto &&...args) {
        ++m_userAsking;
        f(std::forward<decltype(args)>(args)...);
        --m_userAsking;
    };
}

ProgramWindowSet::ProgramWindowSet(const WindowDeps &deps)
    : m_deps(deps)
    , m_main(std::make_unique<mainform>(deps.state, deps.ini, deps.programFolder, deps.webHost))
    , m_tray(new TrayModule(this))
{
    if (DesktopNotifications *notices = m_deps.notifications) {
        connect(notices, &DesktopNotifications::shown, this, &ProgramWindowSet::onNoticeShown);
        connect(notices, &DesktopNotifications::failed, this, &ProgramWindowSet::onNoticeFailed);
        // A reminder whose notification failed is asked for again once a
        // server is there.
        connect(notices, &DesktopNotifications::serverAppeared, this, [this] {
            if (std::exchange(m_reminderUnseen, false))
                notifyReminder();
        });
        connect(notices, &DesktopNotifications::actionInvoked, this,
                fromUser([this](const QString &key) { onNoticeAction(key); }));
        connect(notices, &DesktopNotifications::dismissed, this, &ProgramWindowSet::onNoticeDismissed);
    }
    m_microNoticeEnd = new QTimer(this);
    m_microNoticeEnd->setObjectName(QStringLiteral("microNoticeEnd"));
    m_microNoticeEnd->setSingleShot(true);
    connect(m_microNoticeEnd, &QTimer::timeout, this, [this] {
        withdrawNotice(Notice::MicroRest);
        m_controller->MicroRestEnded(ProgramController::MicroEnd::Taken);
    });
}

ProgramWindowSet::~ProgramWindowSet()
{
    withdrawNotice(m_notice);
    // The pop-up, the settings dialog and the about box have no parent.
    delete m_popup.data();
    delete m_micro.data();
    delete m_warning.data();
    delete m_config.data();
    delete m_about.data();
    delete m_history.data();
}

startboxform *ProgramWindowSet::reminderPopup() const
{
    return m_popup;
}

microrestform *ProgramWindowSet::microRestPrompt() const
{
    return m_micro;
}

remindwarningform *ProgramWindowSet::remindWarning() const
{
    return m_warning;
}

configform *ProgramWindowSet::settingsDialog() const
{
    return m_config;
}

aboutus *ProgramWindowSet::aboutBox() const
{
    return m_about;
}

QWidget *ProgramWindowSet::historyWindow() const
{
    return m_history;
}

void ProgramWindowSet::asUser(const std::function<void()> &request)
{
    fromUser(request)();
}

void ProgramWindowSet::attach(ProgramController &controller)
{
    m_controller = &controller;
    ProgramController *c = &controller;
    mainform *w = m_main.get();
    // The heartbeat is the program's own; every other event is the user's.
    connect(w, &mainform::heartbeat, this, [c] { c->tick(); });
    connect(w, &mainform::chartRequested, this, fromUser([c](bool countdown) { c->StartChart(countdown); }));
    connect(w, &mainform::trayChartRequested, this,
            fromUser([c] { c->StartChart(true, ProgramController::ChartFrom::Elsewhere); }));
    connect(w, &mainform::snoozeRequested, this, fromUser([c] { c->PopupSnooze(); }));
    connect(w, &mainform::hideRequested, this, fromUser([c] { c->HideToTray(); }));
    connect(w, &mainform::settingsRequested, this,
            fromUser([c](bool fromTrayMenu) { c->OpenSettings(fromTrayMenu); }));
    connect(w, &mainform::showToggleRequested, this, fromUser([c] { c->ToggleShow(); }));
    connect(w, &mainform::historyRequested, this, fromUser([c] { c->OpenHistory(); }));
    connect(w, &mainform::aboutRequested, this, fromUser([c] { c->OpenAbout(); }));
    connect(w, &mainform::webSiteRequested, this, fromUser([c] { c->OpenWebSite(); }));
    connect(w, &mainform::exitRequested, this, fromUser([c] { c->Exit(); }));
    connect(w, &mainform::pauseRequested, this, fromUser([c](RemindPause pause) { c->PauseReminders(pause); }));
    connect(w, &mainform::resumeRequested, this, fromUser([c] { c->ResumeReminders(); }));
    connect(w, &mainform::feedLinkRequested, this, fromUser([c](int row) { c->OpenFeedLink(row); }));
    w->setCloseHandler([this, c](bool byUser) {
        ++m_userAsking;
        const bool closes = c->MainCloseRequested(byUser);
        --m_userAsking;
        return closes;
    });
    w->setNextReminder([c] { return c->rests().reminder().next(); });
    connect(m_tray, &TrayModule::clicked, this, fromUser([c] { c->TrayClicked(); }));
    connect(m_tray, &TrayModule::middleClicked, this,
            fromUser([c] { c->StartChart(true, ProgramController::ChartFrom::Elsewhere); }));
}

ProgramWindows::Seen ProgramWindowSet::seen() const
{
    Seen now;
    now.mainShown = m_main->isVisible();
    now.mainMinimized = m_main->isMinimized();
    now.trayAvailable = m_tray->available();
    now.reminderShown = (m_popup && m_popup->isVisible()) || m_notice == Notice::Reminder;
    now.windowInFront = QApplication::activeWindow() || (now.mainShown && !now.mainMinimized);
    return now;
}

void ProgramWindowSet::programStarted()
{
    m_tray->AddTrayIcon(m_main.get(), m_main->mnuTray);
    m_tray->SetTrayTip(ProductName());
    setHeartbeat(true);
    m_main->centreOnScreen();
}

// The main window -------------------------------------------------------------

void ProgramWindowSet::presentMain(Present how, Focus focus)
{
    const bool reminding = how == Present::Reminding;
    const bool restore = how == Present::Restored || how == Present::RestoredInFront || reminding;
    const bool inFront = how == Present::InFront || how == Present::RestoredInFront || reminding;
    // Asked for by the user, or while the user is in one of the program's
    // windows, the main window may take the keyboard; otherwise the program
    // brings it forward of its own accord, which it does only to remind.
    // The application counts as active only with one of its windows on the
    // screen active: on Wayland the word of the keyboard gone to another
    // program may reach the application's state late (a window closed
    // while it had the keyboard, and the program asleep since).
    const QWidget *active = QApplication::activeWindow();
    const bool userHere = QGuiApplication::applicationState() == Qt::ApplicationActive && active &&
                          active->isVisible() && active->isActiveWindow();
    const bool ownAccord = inFront && m_userAsking == 0 && !userHere;
    // Where a window that comes up may take the keyboard (Wayland, and
    // XWayland's window manager), a reminder is the desktop's notification.
    const bool notifyRather = !m_deps.reach.comeForward || !m_deps.reach.cornerWindows;
    if (ownAccord && reminding && notifyRather && m_main->isVisible() && notifyReminder()) {
        // It stays where it is; the notification offers to bring it.
    } else if (ownAccord) {
        comeForwardQuietly(restore);
    } else {
        // Asked for by the user: the keyboard too, at once.
        if (QWindow *handle = m_main->windowHandle(); handle && (handle->flags() & Qt::WindowDoesNotAcceptFocus))
            handle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
        if (restore || inFront)
            mapAgainIfMinimized();
        if (restore)
            m_main->showNormal();
        else
            m_main->show();
        if (inFront) {
            m_main->raise();
            m_main->activateWindow();
        }
    }
    if (focus != Focus::None)
        m_main->focusControl(focus == Focus::Start);
}

void ProgramWindowSet::comeForwardQuietly(bool restore)
{
    QWidget *w = m_main.get();
    const bool hadAttribute = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // A window manager gives the keyboard to a window that comes back from
    // minimized (openbox does, whatever the window asks): for a moment the
    // window refuses it.
    if (QWindow *handle = w->windowHandle(); handle && restore && w->isMinimized()
                                             && !(handle->flags() & Qt::WindowDoesNotAcceptFocus)) {
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        QTimer::singleShot(RefuseKeyboardMs, handle, [handle] { handle->setFlag(Qt::WindowDoesNotAcceptFocus, false); });
    }
    if (restore)
        w->showNormal();
    else
        w->show();
    // Not raised: a window manager that raises a window gives it the
    // keyboard too (xfwm4), and the user may be typing in another program.
    // The taskbar and the window's note say the rest.
    QApplication::alert(w);
    w->setAttribute(Qt::WA_ShowWithoutActivating, hadAttribute);
}

void ProgramWindowSet::mapAgainIfMinimized()
{
    // Wayland has no request to restore a minimized window, nor does it tell
    // the program that its window is one (the user may have minimized it
    // from the shell; Qt's own record is lost at the compositor's next
    // word): asked for by the user, a window that has not the keyboard
    // comes back as a new one, in front with the keyboard.
    if (!m_deps.reach.comeForward && m_main->isVisible() && (m_main->isMinimized() || !m_main->isActiveWindow()))
        m_main->hide();
}

void ProgramWindowSet::showReminderNote(const QDateTime &due)
{
    m_main->showReminderNote(due);
}

void ProgramWindowSet::hideMain(Away how)
{
    if (how == Away::Minimized)
        m_main->showMinimized();
    else
        m_main->hide();
}

void ProgramWindowSet::showStatus(const Status &status)
{
    if (status.led)
        m_main->ShowLed(*status.led);
    if (status.trayTip)
        m_tray->SetTrayTip(*status.trayTip);
    if (status.paused)
        m_main->showRemindersPaused(*status.paused);
    if (status.feed)
        m_main->ShowFeed();
    if (status.trayFace)
        m_tray->SetTrayFace(*status.trayFace);
}

void ProgramWindowSet::setHeartbeat(bool running)
{
    m_wakes = running;
    if (running) {
        armWake();
    } else {
        m_main->Timc->stop();
        m_armedFor = -1;
    }
}

void ProgramWindowSet::wakeAt(qint64 monotonicMs)
{
    m_wakeAt = monotonicMs;
    if (m_wakes)
        armWake();
}

void ProgramWindowSet::armWake()
{
    QTimer *timer = m_main->Timc;
    // Re-armed only for another moment: nothing is done while nothing changes.
    if (timer->isActive() && m_armedFor == m_wakeAt)
        return;
    // To the millisecond: a coarse timer may come late by a twentieth of
    // its interval, and a reminder is due within a second of its time.
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const qint64 in = m_wakeAt - m_deps.clock.monotonicMs();
    timer->start(int(std::clamp<qint64>(in, 0, 24 * 3600 * 1000)));
    m_armedFor = m_wakeAt;
}

// The other windows -------------------------------------------------------------

void ProgramWindowSet::showChart()
{
    if (!m_chart) {
        m_chart = new showform(m_deps.state, m_deps.clock, m_deps.programFolder, m_main.get());
        connect(m_chart, &showform::feedRefreshRequested, this, [this] { m_controller->ChartFeedRefreshDue(); });
        // The run the user started, ended by the user or its countdown:
        // the user is at the chart, which had the keyboard.
        connect(m_chart, &showform::unloaded, this, fromUser([this] { m_controller->ChartClosed(); }));
        connect(m_chart, &showform::onScreen, this, [this] { m_controller->ChartOnScreen(); });
    }
    m_chart->open();
}

void ProgramWindowSet::showReminder(bool shown)
{
    m_reminderUnseen = false;
    if (!shown) {
        if (m_popup)
            m_popup->close();
        withdrawNotice(Notice::Reminder);
        return;
    }
    if (m_notice == Notice::Reminder)
        return;
    if (!m_deps.reach.cornerWindows && notifyReminder())
        return;
    if (!m_popup) {
        m_popup = new startboxform(m_deps.state, m_deps.programFolder);
        connect(m_popup, &startboxform::openMainRequested, this, fromUser([this] { m_controller->PopupOpenMain(); }));
        connect(m_popup, &startboxform::snoozeRequested, this, fromUser([this] { m_controller->PopupSnooze(); }));
    }
    m_popup->showReminder();
}

void ProgramWindowSet::showRemindWarning(bool shown)
{
    if (m_warning)
        m_warning->close();
    // A corner note is the one window that may stand beside the user's work
    // unasked; where it cannot be placed without taking the keyboard
    // (Wayland) there is none: the reminder itself comes as a notification.
    if (!shown || !m_deps.reach.cornerWindows)
        return;
    m_warning = new remindwarningform;
    connect(m_warning, &remindwarningform::postponeRequested, this,
            fromUser([this] { m_controller->WarningAnswered(true); }));
    connect(m_warning, &remindwarningform::dismissed, this, fromUser([this] { m_controller->WarningAnswered(false); }));
    stackAboveCornerWindows(m_warning, m_micro);
    m_warning->showNote();
}

void ProgramWindowSet::stackAboveCornerWindows(QWidget *window, QWidget *other)
{
    // Two notes of the corner at once (the note before a reminder and a
    // micro-rest prompt): the later one stands above the other, never over it.
    if (!other || !other->isVisible())
        return;
    constexpr int Gap = 8;
    window->move(window->x(), other->frameGeometry().top() - Gap - window->frameGeometry().height());
}

void ProgramWindowSet::showMicroRest(bool shown)
{
    // A fresh one each time: the one before has closed (or is fading out).
    if (m_micro)
        m_micro->dismiss();
    withdrawNotice(Notice::MicroRest);
    m_microSeenAtMs = -1;
    if (!shown)
        return;
    if (!m_deps.reach.cornerWindows && notifyMicroRest())
        return;
    m_micro = new microrestform(m_deps.state.MicroSeconds);
    using End = ProgramController::MicroEnd;
    connect(m_micro, &microrestform::firstPainted, this, [this] { m_microSeenAtMs = m_deps.clock.monotonicMs(); });
    connect(m_micro, &microrestform::taken, this, [this] { microRestTaken(); });
    connect(m_micro, &microrestform::skipped, this, fromUser([this] { m_controller->MicroRestEnded(End::Skipped); }));
    connect(m_micro, &microrestform::chartRequested, this,
            fromUser([this] { m_controller->MicroRestEnded(End::Chart); }));
    stackAboveCornerWindows(m_micro, m_warning);
    m_micro->showPrompt();
}

void ProgramWindowSet::microRestTaken()
{
    // Counted only if the user could see the prompt for most of its length
    // (it came late to the screen, or never): otherwise a fresh prompt
    // takes its place and the rest waits for the user.
    const qint64 lengthMs = qint64(m_deps.state.MicroSeconds) * 1000;
    if (m_microSeenAtMs < 0 || m_deps.clock.monotonicMs() - m_microSeenAtMs < lengthMs / 2) {
        showMicroRest(true);
        return;
    }
    m_controller->MicroRestEnded(ProgramController::MicroEnd::Taken);
}

// The desktop's notifications ---------------------------------------------------

bool ProgramWindowSet::notifyReminder()
{
    if (!m_deps.notifications)
        return false;
    m_microNoticeEnd->stop();
    m_notice = Notice::Reminder;
    m_deps.notifications->notify(tr("该让眼睛休息一下了"), tr("看看远处，或者开始远眺。"),
                                 {{OpenMainKey, tr("打开主窗口")},
                                  {StartKey, tr("开始远眺")},
                                  {LaterKey, tr("稍后提醒")},
                                  {SkipKey, tr("不了下次吧")}});
    return true;
}

bool ProgramWindowSet::notifyMicroRest()
{
    if (!m_deps.notifications)
        return false;
    m_microNoticeEnd->stop();
    m_notice = Notice::MicroRest;
    m_deps.notifications->notify(tr("看向远处 %1 秒").arg(m_deps.state.MicroSeconds), tr("让眼睛放松一下。"),
                                 {{ChartKey, tr("全屏远眺")}, {SkipKey, tr("跳过")}});
    return true;
}

void ProgramWindowSet::withdrawNotice(Notice which)
{
    if (which == Notice::None || m_notice != which)
        return;
    m_notice = Notice::None;
    m_microNoticeEnd->stop();
    if (m_deps.notifications)
        m_deps.notifications->withdraw();
}

void ProgramWindowSet::onNoticeShown()
{
    // The micro-rest's seconds count from the moment it is on the desktop.
    if (m_notice == Notice::MicroRest) {
        m_microNoticeEnd->start(m_deps.state.MicroSeconds * 1000);
    }
}

void ProgramWindowSet::onNoticeAction(const QString &key)
{
    const Notice answered = std::exchange(m_notice, Notice::None);
    m_microNoticeEnd->stop();
    using End = ProgramController::MicroEnd;
    if (answered == Notice::Reminder) {
        if (key == StartKey)
            m_controller->StartChart(true, ProgramController::ChartFrom::Elsewhere);
        else if (key == LaterKey)
            m_controller->PopupSnooze();
        else if (key == OpenMainKey)
            m_controller->ShowFromTray();
    } else if (answered == Notice::MicroRest) {
        m_controller->MicroRestEnded(key == ChartKey ? End::Chart : End::Skipped);
    }
}

void ProgramWindowSet::onNoticeFailed()
{
    // Nothing reached the user: a micro-rest waits and is offered again;
    // a reminder comes the way it would without notifications.
    const Notice failed = std::exchange(m_notice, Notice::None);
    m_microNoticeEnd->stop();
    if (failed == Notice::MicroRest)
        m_controller->MicroRestEnded(ProgramController::MicroEnd::Unseen);
    else if (failed == Notice::Reminder)
        remindWithoutNotice();
}

void ProgramWindowSet::remindWithoutNotice()
{
    m_reminderUnseen = true;
    // The tray's balloon where the notification area draws its own, and
    // the note in the main window where it is on the screen: neither takes
    // the keyboard.
    m_tray->ShowMessage(tr("该让眼睛休息一下了"), tr("看看远处，或者开始远眺。"));
    if (m_main->isVisible() && !m_main->isMinimized()) {
        m_main->showReminderNote(m_deps.clock.now());
        QApplication::alert(m_main.get());
    }
}

void ProgramWindowSet::onNoticeDismissed()
{
    // Closed unanswered: the reminder is declined as 不了下次吧 declines it,
    // the micro-rest skipped.
    const Notice closed = std::exchange(m_notice, Notice::None);
    m_microNoticeEnd->stop();
    if (closed == Notice::MicroRest)
        m_controller->MicroRestEnded(ProgramController::MicroEnd::Skipped);
}

QString ProgramWindowSet::openDialog(Dialog dialog)
{
    switch (dialog) {
    case Dialog::Settings:
        openSettings();
        break;
    case Dialog::About:
        openAbout();
        break;
    case Dialog::History:
        return openHistory();
    }
    return {};
}

void ProgramWindowSet::bringForward(QWidget *window)
{
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void ProgramWindowSet::openSettings()
{
    if (!m_config) {
        m_config = new configform(SettingsShown(m_deps.state, m_deps.autostart), m_deps.programFolder);
        connect(m_config, &configform::unloaded, this, fromUser([this] { m_controller->SettingsClosed(); }));
        connect(m_config, &configform::chosen, this, fromUser([this](const UserSettings &chosen) {
                    m_controller->SettingsChosen(chosen, m_deps.autostart);
                }));
    }
    bringForward(m_config);
}

void ProgramWindowSet::openAbout()
{
    if (!m_about)
        m_about = new aboutus(m_deps.webHost, m_deps.programFolder, m_deps.opener);
    bringForward(m_about);
}

QString ProgramWindowSet::openHistory()
{
    if (!m_history) {
        if (!m_deps.history)
            return tr("这个程序没有用眼记录");
        if (!m_historyLoader)
            m_historyLoader = std::make_unique<HistoryFormLoader>(
                m_deps.pluginFolder.isEmpty() ? HistoryFormLoader::DefaultFolder() : m_deps.pluginFolder);
        QString reason;
        m_history = m_historyLoader->create(*m_deps.history, &reason);
        if (!m_history)
            return reason;
    }
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
    return {};
}

bool ProgramWindowSet::tellProblem(const QString &text, ProblemPlace place)
{
    if (place == ProblemPlace::TrayBalloon)
        return m_tray->ShowMessage(ProductName(), text);
    QWidget *front = nullptr;
    if (place == ProblemPlace::OverWindowInFront) {
        front = QApplication::activeWindow();
        if (!front && m_main->isVisible() && !m_main->isMinimized())
            front = m_main.get();
    }
    auto *box = new QMessageBox(QMessageBox::Warning, ProductName(), text, QMessageBox::Ok, front);
    box->setObjectName(QStringLiteral("problemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It tells, and holds nothing up: the windows behind it still answer
    // (the LED digits open the history, which then comes in front).
    box->setWindowModality(Qt::NonModal);
    box->button(QMessageBox::Ok)->setText(tr("确定"));
    box->show();
    return true;
}

void ProgramWindowSet::endProgram(const QString &led)
{
    setHeartbeat(false);
    m_main->ShowLed(led);
    m_tray->RemoveTrayIcon();
    // In the order they can have been opened.
    if (m_chart && m_deps.state.ChartShowing)
        m_chart->close();
    if (m_config)
        m_config->close();
    showReminder(false);
    showMicroRest(false);
    showRemindWarning(false);
    withdrawNotice(m_notice);
    if (m_about)
        m_about->close();
    if (m_history)
        m_history->close();
    m_main->hide();
    Q_EMIT ended();
}
