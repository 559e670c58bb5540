#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The note a minute before a reminder: a small frameless window above the
// others in the bottom-right corner of the primary screen, where the
// reminder pop-up comes. It never takes the keyboard: shown without being
// activated, and its button takes no focus. "推迟 5 分钟" puts the reminder
// off, its "×" only closes it. It deletes itself when it closes.
class remindwarningform final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize WindowSize{257, 64};

    explicit remindwarningform(QWidget *parent = nullptr);

    // Shown in its corner without taking the keyboard.
    void showNote();
    // Where it sits on a screen of this geometry.
    static QPoint PlaceOn(const QRect &screen);

    // Controls, named as their objectName.
    QLabel *labText = nullptr;
    QPushButton *comPostpone = nullptr; // 推迟 5 分钟
    QPushButton *comClose = nullptr;    // ×

signals:
    // At most one of them, when the user answers.
    void postponeRequested();
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
};
