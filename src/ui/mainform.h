#pragma once

#include "ui/feedpanel.h"

#include <QPixmap>
#include <QWidget>

#include <array>

struct AppState;
class ClickLabel;
class FrameCentring;
class ProgramController;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class Rwini;

// The program's main window: its face, controls and tray menu, the LED
// digits, the news panel, and the hints and link look under the pointer. It
// draws what it is given and forwards every command to the program
// controller, which decides.
class mainform final : public QWidget
{
    Q_OBJECT
public:
    mainform(AppState &state, Rwini &ini, QString programFolder, QString webHost, QWidget *parent = nullptr);
    ~mainform() override;

    // Where the window's commands go; set once, before the start-up.
    void setController(ProgramController &controller) { m_controller = &controller; }

    // The window's face and controls are built when it is first shown.
    void setVisible(bool visible) override;

    // What the controller has the window show.
    void ShowLed(const QString &percentage);
    void ShowFeed();
    void centreOnScreen();
    void focusControl(bool startButton); // comStart, else ComHide
    void showRemindersPaused(bool paused);

    // Controls, named as on the window; built when the window is first shown
    // (the tray menu and the heartbeat at once).
    QPushButton *comStart = nullptr;
    QPushButton *Comhand = nullptr;
    QPushButton *ComHide = nullptr;
    ClickLabel *LabConfig = nullptr;
    QLabel *labTip = nullptr;
    std::array<QLabel *, 4> imgLED{};
    std::array<ClickLabel *, FeedHeadlineRows> Lablinebold{};
    ClickLabel *Imgbizhi = nullptr;
    ClickLabel *LabImgText = nullptr;
    ClickLabel *ImgAD = nullptr;
    QLabel *LabLink = nullptr;
    QTimer *Timc = nullptr;
    QMenu *mnuTray = nullptr;
    QAction *mnuShow = nullptr;
    QAction *mnuConfig = nullptr;
    QAction *mnuHistory = nullptr;
    QMenu *mnuPause = nullptr; // 暂停提醒: 30 分钟, 1 小时, 2 小时, 直到明天
    QAction *mnuResume = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuWeb = nullptr;
    QAction *mnuExit = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildTrayMenu();
    void buildPauseMenu();
    void ensureFace();
    void hoverBareWindow();
    void hoverControl(QObject *control);
    void ledMouse(QWidget *led, QEvent *event);
    void setLinkLook(QLabel *label, bool on, const QColor &restColour);
    template <typename F> void forward(F &&command);

    AppState &m_state;
    Rwini &m_ini;
    QString m_programFolder;
    QString m_webHost;
    ProgramController *m_controller = nullptr;
    QPixmap m_face;
    FeedPanel m_panel;
    QPoint m_dragStart;
    FrameCentring *m_centring = nullptr;
    QPoint m_ledPress; // where a press on the LED digits was, globally
    // Until the window is first shown (a start in the tray), its face and
    // controls are not built and the LED digits and the feed panel not drawn:
    // a program idling in the tray loads no fonts or pictures for a window
    // nobody sees.
    bool m_everShown = false;
    QString m_pendingLed;
    bool m_feedPending = false;
};
