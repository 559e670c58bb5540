#pragma once

#include "logic/remind/reminddecision.h"
#include "ui/feedpanel.h"

#include <QDateTime>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

struct AppState;
class ClickLabel;
class FrameCentring;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class Rwini;

// The program's main window: its face, controls and tray menu, the LED
// digits, the news panel, and the hints and link look under the pointer. It
// draws what it is given and tells every command by a signal; the program
// decides what each does.
class mainform final : public QWidget
{
    Q_OBJECT
public:
    mainform(AppState &state, Rwini &ini, QString programFolder, QString webHost, QWidget *parent = nullptr);
    ~mainform() override;

    // Asked when the window is to close: byUser is the user's own close
    // from the title bar; false keeps the window. Without it the window
    // closes.
    void setCloseHandler(std::function<bool(bool byUser)> handler) { m_closeHandler = std::move(handler); }
    // The next reminder's moment, for the hint over the bare window.
    void setNextReminder(std::function<QDateTime()> next) { m_nextReminder = std::move(next); }

    // The window's face and controls are built when it is first shown.
    void setVisible(bool visible) override;

    // What the controller has the window show.
    void ShowLed(const QString &percentage);
    void ShowFeed();
    void centreOnScreen();
    void focusControl(bool startButton); // comStart, else ComHide
    void showRemindersPaused(bool paused);
    // The reminder's note above the buttons: its time, 开始远眺 and
    // 稍后提醒; an invalid time takes it away. It takes no keyboard.
    void showReminderNote(const QDateTime &due);

    // Controls, named as on the window; built when the window is first shown
    // (the tray menu and the heartbeat at once).
    QPushButton *comStart = nullptr;
    QPushButton *Comhand = nullptr;
    QPushButton *ComHide = nullptr;
    ClickLabel *LabConfig = nullptr;
    QLabel *labTip = nullptr;
    std::array<QLabel *, 4> imgLED{};
    // Over the LED digits, for the keyboard and screen readers: Tab reaches
    // it, Space or Enter opens the history, and it reads out the figure.
    // The pointer passes through it to the digits.
    QAbstractButton *ledButton = nullptr;
    std::array<ClickLabel *, FeedHeadlineRows> Lablinebold{};
    ClickLabel *Imgbizhi = nullptr;
    ClickLabel *LabImgText = nullptr;
    ClickLabel *ImgAD = nullptr;
    QLabel *LabLink = nullptr;
    QWidget *reminderNote = nullptr; // the reminder's note, with:
    QLabel *labNote = nullptr;
    QPushButton *comNoteStart = nullptr;
    QPushButton *comNoteLater = nullptr;
    QTimer *Timc = nullptr;
    QMenu *mnuTray = nullptr;
    QAction *mnuShow = nullptr;
    QAction *mnuChart = nullptr; // 开始远眺: a countdown run now, the window left as it is
    QAction *mnuConfig = nullptr;
    QAction *mnuHistory = nullptr;
    QMenu *mnuPause = nullptr; // 暂停提醒: 30 分钟, 1 小时, 2 小时, 直到明天
    QAction *mnuResume = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuWeb = nullptr;
    QAction *mnuExit = nullptr;

Q_SIGNALS:
    void heartbeat();                           // Timc, once a second while it runs
    void chartRequested(bool countdown);        // comStart (true), Comhand (false), comNoteStart (true)
    void trayChartRequested();                  // mnuChart: a countdown run, the window left as it is
    void snoozeRequested();                     // comNoteLater: the reminder again in ten minutes
    void hideRequested();                       // ComHide
    void settingsRequested(bool fromTrayMenu);  // LabConfig (false), mnuConfig (true)
    void showToggleRequested();                 // mnuShow
    void historyRequested();                    // mnuHistory, a click on the LED digits
    void aboutRequested();                      // mnuAbout
    void webSiteRequested();                    // mnuWeb
    void exitRequested();                       // mnuExit
    void pauseRequested(RemindPause pause);     // the items of mnuPause
    void resumeRequested();                     // mnuResume
    void feedLinkRequested(int row);            // a headline, the news picture or its caption, the advert

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildReminderNote();
    void buildTrayMenu();
    void buildPauseMenu();
    void ensureFace();
    void hoverBareWindow();
    void hoverControl(QObject *control);
    void ledMouse(QWidget *led, QEvent *event);
    void setLinkLook(QLabel *label, bool on, const QColor &restColour);
    void setLedName(const QString &percentage);
    void orderTabs();

    AppState &m_state;
    Rwini &m_ini;
    QString m_programFolder;
    QString m_webHost;
    std::function<bool(bool)> m_closeHandler;
    std::function<QDateTime()> m_nextReminder;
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
