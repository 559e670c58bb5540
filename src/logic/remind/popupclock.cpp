#include "popupclock.h"

#include "state/appstate.h"

#include <limits>

namespace {
constexpr int RightGap = 5;
constexpr int BottomGapAtLoad = 15;
constexpr int BottomGap = 36;

int LeftFor(const QRect &screen, QSize window)
{
    return screen.x() + screen.width() - window.width() - RightGap;
}

int TopFor(const QRect &screen, QSize window, int bottomGap)
{
    return screen.y() + screen.height() - window.height() - bottomGap;
}

// Rounded down, also below zero.
int FloorDiv10(int v)
{
    return v >= 0 ? v / 10 : -((-(v + 1)) / 10) - 1;
}
} // namespace

QPoint PopupCorner(const QRect &screen, QSize window)
{
    return {LeftFor(screen, window), TopFor(screen, window, BottomGap)};
}

QRect CornerArea(const QRect &screen, const QRect &workArea, QSize window)
{
    if (!workArea.isValid() || workArea == screen || !screen.contains(workArea))
        return screen;
    const int top = workArea.top() - screen.top();
    const int bottom = screen.bottom() - workArea.bottom();
    const int left = workArea.left() - screen.left();
    const int right = screen.right() - workArea.right();
    QRect area = workArea;
    if (top > bottom && top >= left && top >= right) {
        // Below a taskbar at the top: an area whose bottom-right corner puts
        // the window that far below the work area's top edge as it would
        // stand above a bottom one.
        area.setHeight(window.height() + BottomGap + (BottomGap - BottomGapAtLoad));
    } else if (left > bottom && left > right && left > top) {
        // Beside one on the left: likewise from the work area's left edge.
        area.setWidth(window.width() + 2 * RightGap);
    }
    return area;
}

PopupClock::PopupClock(const AppState &state)
    : m_state(state)
{}

QPoint PopupClock::load(const QRect &screen)
{
    m_ticksLeft = StartTicks;
    m_labelsVisible = m_state.AutoHidePopup;
    m_position = QPoint(LeftFor(screen, WindowSize), TopFor(screen, WindowSize, BottomGapAtLoad));
    return m_position;
}

PopupClock::Step PopupClock::tick(const QRect &screen)
{
    // With AutoHidePopup off the count runs on below zero; stop short of
    // wrapping after some years of ticks.
    if (m_ticksLeft > std::numeric_limits<int>::min())
        --m_ticksLeft;

    // The first tick leaves the pop-up where the load put it; from the second
    // on it sits higher, and it follows every change of the screen's size.
    if (m_ticksLeft < StartTicks - 1)
        m_position.setY(TopFor(screen, WindowSize, BottomGap));
    m_position.setX(LeftFor(screen, WindowSize));

    Step step;
    step.position = m_position;
    if (m_state.AutoHidePopup) {
        step.caption = QString::number(FloorDiv10(m_ticksLeft));
        step.close = m_ticksLeft == 0;
    }
    return step;
}
