#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct AppState;

// Where a window of the given size sits in the screen's bottom-right corner
// as the reminder pop-up does once it has settled (the micro-rest prompt
// takes the same corner).
QPoint PopupCorner(const QRect &screen, QSize window);

// The area that the corner windows (the pop-up, the note before a reminder,
// the micro-rest prompt) are placed in, as PopupCorner and PopupClock place
// them in a screen: the whole screen where nothing of it is reserved (the
// design's place), else its work area, so that no corner window stands over
// a taskbar or panel. The corner is the one beside the taskbar's
// notification area: bottom-right above a taskbar at the bottom (or the
// right), top-right below one at the top, bottom-left beside one on the
// left; a window of the given size lands there with the same gaps.
QRect CornerArea(const QRect &screen, const QRect &workArea, QSize window);

// Placement and countdown of the reminder pop-up, ticked every 100 ms. It
// sits in the bottom-right corner of the whole primary screen (not the work
// area): 15 pixels above the bottom edge when it opens, 36 from the second
// tick on, always 5 from the right edge. With AutoHidePopup on it counts
// 180 seconds down and then closes.
class PopupClock
{
public:
    static constexpr QSize WindowSize{257, 196};
    static constexpr int StartTicks = 1800;

    struct Step
    {
        QPoint position;
        std::optional<QString> caption; // new text of the seconds label
        bool close = false;
    };

    // state: AutoHidePopup is read at load and on every tick.
    explicit PopupClock(const AppState &state);

    // The load: starts the countdown, decides once whether the countdown
    // labels show, and returns the first position.
    QPoint load(const QRect &screen);
    Step tick(const QRect &screen);

    bool labelsVisible() const { return m_labelsVisible; }
    int ticksLeft() const { return m_ticksLeft; }
    QPoint position() const { return m_position; }

private:
    const AppState &m_state;
    int m_ticksLeft = StartTicks;
    bool m_labelsVisible = true;
    QPoint m_position;
};
