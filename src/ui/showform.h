#pragma once

#include "logic/chart/chartpicture.h"
#include "logic/chart/chartrun.h"

#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

struct AppState;
class ChartScreenWindow;
class Clock;
class LeaveAsker;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScreen;
class QTimer;

// The full-screen chart window. It is created once and kept for the whole
// program (closing hides it and lets go of its drawing surface), so the bar
// and pointer counters carry over from one run to the next.
//
// It covers the primary screen and carries the bar; while a run is showing,
// every other screen gets a window of its own with its chart
// (ChartScreenWindow), kept in step as screens come, go and change size. The
// bar moves with the primary screen. Each screen's chart is made for its own
// pixel size on a worker thread while the windows are mapped, and let go of
// when the run ends.
//
// The program starts a run by setting ChartSeconds and calling open(). What
// the chart window cannot do on its own it tells through signals: its first
// paint on the screen (the run's start is logged then), the moment of the
// feed's daily refresh, and its closing (the run's end).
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
    // tick, starts every screen's chart, lays out the bar for the primary
    // screen and shows the chart full screen on every screen, above every
    // other window. Does nothing while a run is already showing.
    void open();
    // One second of the run; the timer calls it, tests call it directly.
    void tick();
    // Leaves at once when the run is at its end; otherwise asks first, and
    // on Cancel the run goes on from the same second.
    void ConfirmExit();
    // The same, asked over the chart window (of any screen) where the user
    // asked to leave.
    void ConfirmExitOver(QWidget *window);
    // Whether a key asks to leave: Escape's press, the space bar's release.
    static bool AsksToLeave(const QKeyEvent &event);

    // The pointer moved over a chart (this window's own surface or another
    // screen's chart window) to this place on the desktop.
    void pointerMovedOverChart(QPoint global);

    bool isOpen() const { return m_open; }
    const ChartRun &run() const { return m_run; }
    // The chart shown on the primary screen, made for its device pixels;
    // empty while closed.
    QPixmap chartPixmap();
    // The chart windows of the other screens while a run is showing.
    const std::vector<ChartScreenWindow *> &screenWindows() const { return m_others; }

signals:
    // The run reached the moment of the feed's daily refresh
    // (DailyFeedRefreshDue).
    void feedRefreshRequested();
    // The window has closed and its own part of closing is done: the run
    // has ended (ChartShowing is false).
    void unloaded();
    // The run's first paint is on the screen (once a run, after the paint
    // has been handed to the display server).
    void onScreen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // The chart shows no sign of having the keyboard: gaining or losing it
    // paints nothing (a whole screen's paint just after the first one).
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}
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
    // Tip -1 is the opening tip.
    QPixmap tipPicture(int tip) const;
    void unload();
    // The chart window a key speaks for: this one, or, where this window
    // holds the keyboard for every screen (unmanaged), the one under the
    // pointer.
    QWidget *keyedWindow();
    // This window (the bar laid out, the chart chosen) on the given screen.
    void placeOnScreen(QScreen *screen);
    // The windows in step with the screens: this one on the primary screen,
    // one on each other screen, each with the chart for its size.
    void followScreens();
    // Follows the screens' changes until stopFollowingScreens().
    void watchScreens();
    // Closes the other screens' windows: deleted now, or once the event
    // loop is back (the close may come from inside one of them).
    void stopFollowingScreens(bool now);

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

    ChartPictures m_pictures;        // every screen's chart during a run
    QPointer<QScreen> m_chartScreen; // the screen this window covers
    QRect m_area;                    // that screen's geometry
    QSize m_screen;                  // its device pixels
    QImage m_chart;                  // its chart, taken at the first paint
    std::vector<ChartScreenWindow *> m_others;
    std::vector<QMetaObject::Connection> m_screenWatch;
    int m_shownTip = ChartTick::NoTipChange;
    QPoint m_lastPointer;
    bool m_open = false;
    bool m_onScreen = false; // the run's first paint done
    bool m_asking = false;
    bool m_pointerShown = true;
};
