#pragma once

#include "logic/chart/chartrun.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <array>
#include <memory>

struct AppState;
class Clock;
class LeaveAsker;
class QLabel;
class QPushButton;
class QTimer;

// The full-screen chart window. It is created once and kept for the whole
// program (closing only hides it), so the bar and pointer counters carry over
// from one run to the next.
//
// The main window starts a run by setting ChartSeconds and calling open(),
// then logs the start itself. What the chart window cannot do on its own it
// asks for through signals: the run log update with the LED refresh, the feed
// refresh, and the main window's part of closing.
class showform : public QWidget
{
    Q_OBJECT

public:
    // Asks the leave question with a message box.
    showform(AppState &state, const Clock &clock, QString programFolder, QWidget *parent = nullptr);
    // Asks the leave question through the given asker, which must outlive the window.
    showform(AppState &state, const Clock &clock, QString programFolder, LeaveAsker &asker, QWidget *parent = nullptr);
    ~showform() override;

    // The window's load: marks the chart as showing, starts the one-second
    // tick, lays out the bar for the primary screen, loads the chart picture
    // and shows it full screen above every other window. Does nothing while
    // a run is already showing.
    void open();
    // One second of the run; the timer calls it, tests call it directly.
    void tick();
    // Leaves at once when the run is at its end; otherwise asks first, and
    // on Cancel the run goes on from the same second.
    void ConfirmExit();

    bool isOpen() const { return m_open; }
    const ChartRun &run() const { return m_run; }
    // The stretched chart being shown; empty while closed.
    const QPixmap &chartPixmap() const { return m_chart; }

signals:
    // Run UpdateRunLog(kind) and show the result on the LED digits; emitted
    // with 2 while closing, after ChartShowing and RemindElapsed are cleared
    // and before NextRemindTime is set.
    void runLogRequested(int kind);
    // Load the feed with the network allowed (280 s before the end of a
    // countdown, 19 s into a manual run).
    void feedRefreshRequested();
    // The window has closed and its own part of closing is done: the main
    // window restarts its reminder clock and, unless the settings dialog is
    // open, shows itself with the focus on ComHide.
    void unloaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    showform(AppState &state, const Clock &clock, QString programFolder, std::unique_ptr<LeaveAsker> ownAsker,
             LeaveAsker *asker, QWidget *parent);
    // The five parts of the top bar, which show and hide together.
    std::array<QWidget *, 5> bar() const;
    void layoutBar(int width);
    void setBarVisible(bool visible);
    void setPointerShown(bool shown);
    void showTip(int tip);
    void unload();

    AppState &m_state;
    const Clock &m_clock;
    QString m_programFolder;
    std::unique_ptr<LeaveAsker> m_ownAsker;
    LeaveAsker &m_asker;
    ChartRun m_run;

    QTimer *Tim;
    QLabel *labTip;
    QLabel *labTim;
    QLabel *labtimnowTop;
    QLabel *labtimnow;
    QLabel *ImgTip;
    QPushButton *Comclose;

    QSize m_screen;  // device pixels
    QPixmap m_chart; // the chart stretched to the screen, for painting
    int m_shownTip = ChartTick::NoTipChange;
    QPoint m_lastPointer;
    bool m_open = false;
    bool m_asking = false;
};
