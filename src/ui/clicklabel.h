#pragma once

#include <QLabel>
#include <QMouseEvent>

#include <utility>

// A label that reports a click with the left button, for links and pictures.
// A double click counts as one click, so a link does not open twice.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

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

private:
    bool m_secondOfDouble = false;
};
