#pragma once

#include <QObject>

class QWidget;

// Keeps a window centred on its screen by its outer size, frame included.
// The frame's size is known only once the window manager has framed the
// window, so the window is centred by what is known at first and again,
// once, soon after it is first shown.
class FrameCentring final : public QObject
{
public:
    enum class Area { Screen, Available }; // the whole screen, or without panels

    FrameCentring(QWidget *window, Area area);

    // Centres the window now, by the outer size known so far.
    void centre();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    Area m_area;
    bool m_centredWithFrame = false;
};
