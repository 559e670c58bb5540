#pragma once

#include "logic/remind/remindclock.h"
#include "state/appstate.h"
#include "ui/aboutus.h"
#include "ui/configform.h"
#include "ui/startboxform.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class Autostart;
class ClickLabel;
class Clock;
class Connectivity;
class FeedLoader;
class LinkOpener;
class QAction;
class QLabel;
class QMenu;
class QNetworkAccessManager;
class QPushButton;
class QTimer;
class RunLog;
class Rwini;
class TrayModule;
class showform;

// Everything the main window works with, built once by the composition root.
struct MainDeps
{
    AppState &state;
    Clock &clock;
    Rwini &ini;
    QString programFolder;
    QString webHost;  // host[:port] of the product web site
    QString dataHost; // host[:port] of the data server that serves the feed
    LinkOpener &opener;
    Autostart &autostart;
    QNetworkAccessManager &network;
    Connectivity &connectivity;
    // How long a start by the session waits for a notification area before
    // it shows the window minimized instead.
    int trayWaitMs = 30000;
};

// The program's main window and hub: its start-up, close and commands, the
// tray menu, the reminder clock, and the hints and link look of its face.
class mainform final : public QWidget, private ReminderTarget
{
    Q_OBJECT
public:
    static const QString Title;

    explicit mainform(const MainDeps &deps, QWidget *parent = nullptr);

    // The window's face and controls are built when it is first shown.
    void setVisible(bool visible) override;

    // Whether the command line (after the program's name) is exactly "sys":
    // the session's autostart entry started the program.
    static bool StartedBySystem(const QStringList &arguments);
    ~mainform() override;

    // The start-up. startedBySystem: the argument was "sys"; the window then
    // stays in the tray (or minimized when there is no tray).
    void load(bool startedBySystem);

    // Commands.
    void StartChart(bool countdown);
    void UpdateRunLog(int kind);
    void HideToTray();
    void ShowFromTray();
    void ToggleShow();                    // mnuShow
    void OpenSettings(bool fromTrayMenu); // LabConfig, mnuConfig
    void OpenAbout();                     // mnuAbout
    void OpenWebSite();                   // mnuWeb
    void Exit();                          // mnuExit
    // Another start of the program asked this one to come forward.
    void ActivateFromOtherStart();
    void ShowFeed();
    // Tells the user of a problem once: a message box over the window in
    // front when one is open, the tray's balloon otherwise.
    void ReportProblem(const QString &message);

    // Controls, named as on the window; built when the window is first shown.
    QPushButton *comStart = nullptr;
    QPushButton *Comhand = nullptr;
    QPushButton *ComHide = nullptr;
    ClickLabel *LabConfig = nullptr;
    QLabel *labTip = nullptr;
    std::array<QLabel *, 4> imgLED{};
    std::array<ClickLabel *, 13> Lablinebold{};
    ClickLabel *Imgbizhi = nullptr;
    ClickLabel *LabImgText = nullptr;
    ClickLabel *ImgAD = nullptr;
    QLabel *LabLink = nullptr;
    QTimer *Timc = nullptr;
    QMenu *mnuTray = nullptr;
    QAction *mnuShow = nullptr;
    QAction *mnuConfig = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuWeb = nullptr;
    QAction *mnuExit = nullptr;

    // The other windows, while they exist.
    showform *chartWindow() const { return m_chart; }
    startboxform *reminderPopup() const { return m_popup; }
    configform *settingsDialog() const { return m_config; }
    aboutus *aboutBox() const { return m_about; }
    TrayModule *tray() const { return m_tray; }
    FeedLoader *feedLoader() const { return m_feed.get(); }
    RemindClock &remindClock() { return *m_remind; }
    bool unloaded() const { return m_unloaded; }

Q_SIGNALS:
    // The program has ended its orderly unload and may quit.
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ReminderTarget
    bool mainWindowShown() override;
    void bringMainWindowForward() override;
    void showReminderPopup() override;
    void setTrayTip(const QString &text) override;
    void reloadLocalFeed() override;

    void buildControls();
    void buildTrayMenu();
    void centreOnScreen();
    void waitForTray();
    void ensureFace();
    void unload();
    void closeReminderPopup();
    void onChartUnloaded();
    void onSettingsUnloaded();
    void hoverBareWindow();
    void hoverControl(QObject *control);
    void setLinkLook(QLabel *label, bool on, const QColor &restColour);

    AppState &m_state;
    MainDeps m_deps;
    QPixmap m_face;
    std::unique_ptr<RunLog> m_runLog;
    std::unique_ptr<RemindClock> m_remind;
    std::unique_ptr<FeedLoader> m_feed;
    TrayModule *m_tray = nullptr;
    showform *m_chart = nullptr; // created on first use, kept for the program's life
    QPointer<startboxform> m_popup;
    QPointer<configform> m_config;
    QPointer<aboutus> m_about;
    QPoint m_dragStart;
    bool m_ending = false;
    bool m_centredWithFrame = false;
    // Until the window is first shown (a start in the tray), its face and
    // controls are not built and the LED digits and the feed panel not drawn:
    // a program idling in the tray loads no fonts or pictures for a window
    // nobody sees.
    bool m_everShown = false;
    QString m_pendingLed;
    bool m_feedPending = false;
    bool m_unloaded = false;
};
