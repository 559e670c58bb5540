#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <utility>

// A label that reports a click with the left button, for links and pictures.
// A double click counts as one click, so a link does not open twice.
// Made reachable by the keyboard (setKeyboardReachable), it takes the focus
// by Tab, shows it with the style's focus frame, and Space or Enter is a
// click.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setKeyboardReachable(bool reachable) { setFocusPolicy(reachable ? Qt::StrongFocus : Qt::NoFocus); }

Q_SIGNALS:
    void clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        m_secondOfDouble = true;
        QLabel::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool second = std::exchange(m_secondOfDouble, false);
        if (!second && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
        QLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                event->accept();
                Q_EMIT clicked();
                return;
            }
            break;
        default:
            break;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }

private:
    bool m_secondOfDouble = false;
};
