/*
 * Builds the warning note as one row: the text, then the postpone button, then the close button.
 * Each button emits its own signal, then closes the note, and Qt deletes it because of
 * WA_DeleteOnClose. The constructor sets its place once, from the primary screen, and showNote
 * keeps that place. The painted background and border fill the fixed window size.
 */
#include "remindwarningform.h"

#include "art/faceart.h"
#include "logic/remind/popupclock.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

remindwarningform::remindwarningform(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("remindwarningform"));
    setWindowTitle(tr("Quellmor电脑版|提醒预告"));
    // After close the object is deleted, so anyone holding it needs a guarded pointer such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown without taking the keyboard; a click into it, or a switch to
    // it, gives it the keyboard, and Tab then reaches its buttons, as on the
    // micro-rest prompt.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(WindowSize);

    labText = new QLabel(tr("1 分钟后提醒你远眺休息"), this);
    labText->setObjectName(QStringLiteral("labText"));
    labText->setFont(FaceFont(14));
    labText->setWordWrap(true);
    QPalette ink = labText->palette();
    ink.setColor(QPalette::WindowText, QColor(FaceColors::LeafDark));
    labText->setPalette(ink);

    comPostpone = new QPushButton(tr("推迟 5 分钟"), this);
    comPostpone->setObjectName(QStringLiteral("comPostpone"));
    comClose = new QPushButton(QStringLiteral("×"), this);
    comClose->setObjectName(QStringLiteral("comClose"));
    comClose->setAccessibleName(tr("关闭"));
    comClose->setFlat(true);
    comClose->setFixedSize(20, 20);
    for (QPushButton *button : {comPostpone, comClose})
        button->setFocusPolicy(Qt::StrongFocus);
    // Escape closes it, as its ×.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, comClose, &QPushButton::click);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 6, 8);
    layout->addWidget(labText, 1);
    layout->addWidget(comPostpone, 0, Qt::AlignVCenter);
    layout->addWidget(comClose, 0, Qt::AlignTop);

    // The signal is emitted before close(), so its receivers run while the note still exists.
    connect(comPostpone, &QPushButton::clicked, this, [this] {
        emit postponeRequested();
        close();
    });
    connect(comClose, &QPushButton::clicked, this, [this] {
        emit dismissed();
        close();
    });

    // With no primary screen, the area is only a window-sized rectangle at the origin.
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(PlaceOn(screen ? CornerArea(screen->geometry(), screen->availableGeometry(), WindowSize)
                        : QRect(QPoint(0, 0), WindowSize)));
}

QPoint remindwarningform::PlaceOn(const QRect &screen)
{
    return PopupCorner(screen, WindowSize);
}

void remindwarningform::showNote()
{
    show();
    raise();
}

void remindwarningform::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FillTopToBottom(p, rect(), Qt::white, QColor(FaceColors::LeafLight));
    p.setPen(QColor(0x8f, 0xbf, 0x88));
    // Shrunk by one pixel because a one-pixel outline spans width + 1 pixels: on the 257-wide
    // window it covers columns 0 to 256.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
