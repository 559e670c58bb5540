#include "programwindowset.h"

#include "logic/program/programcontroller.h"
#include "logic/program/settingssave.h"
#include "state/appstate.h"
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
    m_main->setController(controller);
    connect(m_tray, &TrayModule::clicked, this, [this] { m_controller->TrayClicked(); });
}

// The main window ---------------------------------------------------------------

bool ProgramWindowSet::mainShown() const
{
    return m_main->isVisible();
}

bool ProgramWindowSet::mainMinimized() const
{
    return m_main->isMinimized();
}

void ProgramWindowSet::showMain()
{
    m_main->show();
}

void ProgramWindowSet::restoreMain()
{
    m_main->showNormal();
}

void ProgramWindowSet::activateMain()
{
    m_main->raise();
    m_main->activateWindow();
}

void ProgramWindowSet::hideMain()
{
    m_main->hide();
}

void ProgramWindowSet::minimizeMain()
{
    m_main->showMinimized();
}

void ProgramWindowSet::focusMain(Focus control)
{
    m_main->focusControl(control == Focus::Start);
}

void ProgramWindowSet::centreMain()
{
    m_main->centreOnScreen();
}

void ProgramWindowSet::showLed(const QString &percentage)
{
    m_main->ShowLed(percentage);
}

void ProgramWindowSet::showFeed()
{
    m_main->ShowFeed();
}

void ProgramWindowSet::setHeartbeat(bool running)
{
    if (running)
        m_main->Timc->start(1000);
    else
        m_main->Timc->stop();
}

// The tray icon -----------------------------------------------------------------

void ProgramWindowSet::addTrayIcon()
{
    m_tray->AddTrayIcon(m_main.get(), m_main->mnuTray);
}

void ProgramWindowSet::removeTrayIcon()
{
    m_tray->RemoveTrayIcon();
}

bool ProgramWindowSet::trayAvailable() const
{
    return m_tray->available();
}

void ProgramWindowSet::setTrayTip(const QString &text)
{
    m_tray->SetTrayTip(text);
}

bool ProgramWindowSet::showTrayMessage(const QString &title, const QString &text)
{
    return m_tray->ShowMessage(title, text);
}

void ProgramWindowSet::showRemindersPaused(bool paused)
{
    m_main->showRemindersPaused(paused);
}

// The other windows -------------------------------------------------------------

void ProgramWindowSet::openChart()
{
    if (!m_chart) {
        m_chart = new showform(m_deps.state, m_deps.clock, m_deps.programFolder, m_main.get());
        connect(m_chart, &showform::feedRefreshRequested, this, [this] { m_controller->ChartFeedRefreshDue(); });
        connect(m_chart, &showform::unloaded, this, [this] { m_controller->ChartClosed(); });
        connect(m_chart, &showform::onScreen, this, [this] { m_controller->ChartOnScreen(); });
    }
    m_chart->open();
}

void ProgramWindowSet::closeChart()
{
    if (m_chart)
        m_chart->close();
}

void ProgramWindowSet::showReminderPopup()
{
    if (!m_popup) {
        m_popup = new startboxform(m_deps.state, m_deps.programFolder);
        connect(m_popup, &startboxform::openMainRequested, this, [this] { m_controller->PopupOpenMain(); });
        connect(m_popup, &startboxform::snoozeRequested, this, [this] { m_controller->PopupSnooze(); });
    }
    m_popup->showReminder();
}

void ProgramWindowSet::closeReminderPopup()
{
    if (m_popup)
        m_popup->close();
}

bool ProgramWindowSet::reminderPopupShown() const
{
    return m_popup && m_popup->isVisible();
}

void ProgramWindowSet::showMicroRest()
{
    // A fresh one each time: the one before has closed (or is fading out).
    if (m_micro)
        m_micro->dismiss();
    m_micro = new microrestform(m_deps.state.MicroSeconds);
    using End = ProgramController::MicroEnd;
    connect(m_micro, &microrestform::taken, this, [this] { m_controller->MicroRestEnded(End::Taken); });
    connect(m_micro, &microrestform::skipped, this, [this] { m_controller->MicroRestEnded(End::Skipped); });
    connect(m_micro, &microrestform::chartRequested, this, [this] { m_controller->MicroRestEnded(End::Chart); });
    m_micro->showPrompt();
}

void ProgramWindowSet::closeMicroRest()
{
    if (m_micro)
        m_micro->dismiss();
}

void ProgramWindowSet::openSettings()
{
    if (!m_config) {
        m_config = new configform(SettingsShown(m_deps.state, m_deps.autostart), m_deps.programFolder);
        connect(m_config, &configform::unloaded, this, [this] { m_controller->SettingsClosed(); });
        connect(m_config, &configform::chosen, this,
                [this](const UserSettings &chosen) { m_controller->SettingsChosen(chosen, m_deps.autostart); });
    }
    // An open dialog comes back to view whatever state it was left in.
    m_config->showNormal();
    m_config->raise();
    m_config->activateWindow();
}

void ProgramWindowSet::closeSettings()
{
    if (m_config)
        m_config->close();
}

void ProgramWindowSet::openAbout()
{
    if (!m_about)
        m_about = new aboutus(m_deps.webHost, m_deps.programFolder, m_deps.opener);
    m_about->showNormal();
    m_about->raise();
    m_about->activateWindow();
}

void ProgramWindowSet::closeAbout()
{
    if (m_about)
        m_about->close();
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

void ProgramWindowSet::closeHistory()
{
    if (m_history)
        m_history->close();
}

bool ProgramWindowSet::windowInFront() const
{
    return QApplication::activeWindow() || (m_main->isVisible() && !m_main->isMinimized());
}

void ProgramWindowSet::showMessageBox(const QString &title, const QString &text, bool overWindowInFront)
{
    QWidget *front = nullptr;
    if (overWindowInFront) {
        front = QApplication::activeWindow();
        if (!front && m_main->isVisible() && !m_main->isMinimized())
            front = m_main.get();
    }
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, front);
    box->setObjectName(QStringLiteral("problemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->button(QMessageBox::Ok)->setText(tr("确定"));
    box->show();
}

void ProgramWindowSet::programEnded()
{
    Q_EMIT ended();
}
