#pragma once

#include "logic/remind/popupclock.h"

#include <QPixmap>
#include <QWidget>

struct AppState;
class QLabel;
class QPushButton;
class QTimer;

// The reminder pop-up: a small frameless window that stays on top in the
// bottom-right corner of the screen while the main window is in the tray. It
// offers to open the main window, to skip this rest or to be reminded again
// in ten minutes, and with
// AutoHidePopup on closes itself after 180 seconds. It deletes itself when it
// closes, so the next reminder starts a fresh one.
class startboxform : public QWidget
{
    Q_OBJECT
public:
    // programFolder: where img/startbox.gif, the background picture, is.
    startboxform(const AppState &state, const QString &programFolder, QWidget *parent = nullptr);

    // Shows the pop-up (restored if it was minimized), activates it and puts
    // the focus on ComCancel. Safe to call again on an open pop-up: its
    // countdown is not restarted.
    void showReminder();

    // One 100 ms step of placement and countdown; driven by Tim.
    void tick();

    int ticksLeft() const { return m_clock.ticksLeft(); }

    // Controls, named as on the window.
    QLabel *Lab = nullptr;    // seconds left
    QLabel *Label1 = nullptr; // "秒后关闭"
    QLabel *Label2 = nullptr; // the close mark "×"
    QPushButton *ComOK = nullptr;
    QPushButton *ComCancel = nullptr;
    QPushButton *ComLater = nullptr; // 稍后提醒
    QTimer *Tim = nullptr;

signals:
    // ComOK: the main window is to be shown in its current state with comStart
    // focused and the program back on the taskbar. The pop-up closes itself
    // right after.
    void openMainRequested();
    // ComLater: the reminder is to come again in ten minutes. The pop-up
    // closes itself right after.
    void snoozeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCloseMarkLit(bool lit);
    static QRect primaryScreenRect();

    PopupClock m_clock;
    QPixmap m_background;
};
