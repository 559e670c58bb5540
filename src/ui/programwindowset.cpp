#include "programwindowset.h"

#include "logic/program/programcontroller.h"
#include "logic/program/settingssave.h"
#include "state/appstate.h"
#include "state/product.h"
#include "ui/aboutus.h"
#include "ui/configform.h"
#include "ui/historyloader.h"
#include "ui/mainform.h"
#include "ui/microrestform.h"
#include "ui/showform.h"
#include "ui/startboxform.h"
#include "ui/traymodule.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

ProgramWindowSet::ProgramWindowSet(const WindowDeps &deps)
    : m_deps(deps)
    , m_main(std::make_unique<mainform>(deps.state, deps.ini, deps.programFolder, deps.webHost))
    , m_tray(new TrayModule(this))
{}

ProgramWindowSet::~ProgramWindowSet()
{
    // The pop-up, the settings dialog and the about box have no parent.
    delete m_popup.data();
    delete m_micro.data();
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

void ProgramWindowSet::attach(ProgramController &controller)
{
    m_controller = &controller;
    ProgramController *c = &controller;
    mainform *w = m_main.get();
    connect(w, &mainform::heartbeat, this, [c] { c->tick(); });
    connect(w, &mainform::chartRequested, this, [c](bool countdown) { c->StartChart(countdown); });
    connect(w, &mainform::hideRequested, this, [c] { c->HideToTray(); });
    connect(w, &mainform::settingsRequested, this, [c](bool fromTrayMenu) { c->OpenSettings(fromTrayMenu); });
    connect(w, &mainform::showToggleRequested, this, [c] { c->ToggleShow(); });
    connect(w, &mainform::historyRequested, this, [c] { c->OpenHistory(); });
    connect(w, &mainform::aboutRequested, this, [c] { c->OpenAbout(); });
    connect(w, &mainform::webSiteRequested, this, [c] { c->OpenWebSite(); });
    connect(w, &mainform::exitRequested, this, [c] { c->Exit(); });
    connect(w, &mainform::pauseRequested, this, [c](RemindPause pause) { c->PauseReminders(pause); });
    connect(w, &mainform::resumeRequested, this, [c] { c->ResumeReminders(); });
    connect(w, &mainform::feedLinkRequested, this, [c](int row) { c->OpenFeedLink(row); });
    w->setCloseHandler([c](bool byUser) { return c->MainCloseRequested(byUser); });
    w->setNextReminder([c] { return c->rests().reminder().next(); });
    connect(m_tray, &TrayModule::clicked, this, [c] { c->TrayClicked(); });
}

ProgramWindows::Seen ProgramWindowSet::seen() const
{
    Seen now;
    now.mainShown = m_main->isVisible();
    now.mainMinimized = m_main->isMinimized();
    now.trayAvailable = m_tray->available();
    now.reminderShown = m_popup && m_popup->isVisible();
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
    if (how == Present::Restored || how == Present::RestoredInFront)
        m_main->showNormal();
    else
        m_main->show();
    if (how == Present::InFront || how == Present::RestoredInFront) {
        m_main->raise();
        m_main->activateWindow();
    }
    if (focus != Focus::None)
        m_main->focusControl(focus == Focus::Start);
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
}

void ProgramWindowSet::setHeartbeat(bool running)
{
    if (running)
        m_main->Timc->start(1000);
    else
        m_main->Timc->stop();
}

// The other windows -------------------------------------------------------------

void ProgramWindowSet::showChart()
{
    if (!m_chart) {
        m_chart = new showform(m_deps.state, m_deps.clock, m_deps.programFolder, m_main.get());
        connect(m_chart, &showform::feedRefreshRequested, this, [this] { m_controller->ChartFeedRefreshDue(); });
        connect(m_chart, &showform::unloaded, this, [this] { m_controller->ChartClosed(); });
        connect(m_chart, &showform::onScreen, this, [this] { m_controller->ChartOnScreen(); });
    }
    m_chart->open();
}

void ProgramWindowSet::showReminder(bool shown)
{
    if (!shown) {
        if (m_popup)
            m_popup->close();
        return;
    }
    if (!m_popup) {
        m_popup = new startboxform(m_deps.state, m_deps.programFolder);
        connect(m_popup, &startboxform::openMainRequested, this, [this] { m_controller->PopupOpenMain(); });
        connect(m_popup, &startboxform::snoozeRequested, this, [this] { m_controller->PopupSnooze(); });
    }
    m_popup->showReminder();
}

void ProgramWindowSet::showMicroRest(bool shown)
{
    // A fresh one each time: the one before has closed (or is fading out).
    if (m_micro)
        m_micro->dismiss();
    if (!shown)
        return;
    m_micro = new microrestform(m_deps.state.MicroSeconds);
    using End = ProgramController::MicroEnd;
    connect(m_micro, &microrestform::taken, this, [this] { m_controller->MicroRestEnded(End::Taken); });
    connect(m_micro, &microrestform::skipped, this, [this] { m_controller->MicroRestEnded(End::Skipped); });
    connect(m_micro, &microrestform::chartRequested, this, [this] { m_controller->MicroRestEnded(End::Chart); });
    m_micro->showPrompt();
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
        connect(m_config, &configform::unloaded, this, [this] { m_controller->SettingsClosed(); });
        connect(m_config, &configform::chosen, this,
                [this](const UserSettings &chosen) { m_controller->SettingsChosen(chosen, m_deps.autostart); });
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
    if (m_about)
        m_about->close();
    if (m_history)
        m_history->close();
    m_main->hide();
    Q_EMIT ended();
}
