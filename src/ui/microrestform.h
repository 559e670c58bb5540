#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

// The micro-rest prompt: a small frameless window above the others in the
// bottom-right corner of the primary screen, where the reminder pop-up sits.
// It shows a miniature of the chart, asks the user to look into the distance
// and counts the seconds down; at zero it fades out and closes by itself. It
// opens without taking the keyboard and fades in; a click into it gives it
// the keyboard, where Tab reaches its links and Escape skips. While the pointer is over
// it, the countdown holds. "跳过" ends it at once, "全屏远眺" asks for a
// countdown chart run. It deletes itself when it closes.
class microrestform final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{257, 112};
    static constexpr int FadeMs = 300;

    explicit microrestform(int seconds, QWidget *parent = nullptr);

    // Shows it faded in, without activating it, and starts the countdown.
    void showPrompt();
    // Closes it without an end to report (a reminder takes its place, the
    // program ends).
    void dismiss();

    // One second of the countdown; driven by Tim.
    void tick();
    int secondsLeft() const { return m_left; }
    bool held() const { return m_under && m_pointerMoved; }
    // Where it sits on a screen of this geometry.
    static QPoint PlaceOn(const QRect &screen);

    // Controls, named as their objectName.
    QLabel *labChart = nullptr;    // the chart's miniature
    QLabel *labText = nullptr;     // "看向远处 20 秒"
    QLabel *labLeft = nullptr;     // the seconds left
    QLabel *labSkip = nullptr;     // 跳过
    QLabel *labChartRun = nullptr; // 全屏远眺
    QTimer *Tim = nullptr;

signals:
    // Each at most once, and only one of them.
    void taken();          // the countdown ran out
    void skipped();        // 跳过, or closed by the window system unanswered
    void chartRequested(); // 全屏远眺
    // The first paint of the window is done (for the benchmark).
    void firstPainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class End { Taken, Skipped, Chart };
    void end(End how);
    void fadeOut();

    int m_left;
    bool m_under = false;        // the pointer is over the prompt
    bool m_pointerMoved = false; // it moved since the prompt came
    QPoint m_pointerAtShow;
    bool m_ended = false;
    bool m_painted = false;
    QPropertyAnimation *m_fade = nullptr;
};
