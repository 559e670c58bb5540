#include "microrestform.h"

#include "art/chartart.h"
#include "art/faceart.h"
#include "logic/remind/popupclock.h"
#include "ui/songfont.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int ChartSide = 88;

QLabel *MakeLink(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(
        QStringLiteral("<a href=\"#\" style=\"color:%1;\">%2</a>").arg(QColor(FaceColors::LeafDark).name(), text),
        parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(SongFont(9));
    // Tab reaches the link once the user has clicked or tabbed into the
    // prompt, and Enter follows it.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QRect PrimaryScreenRect()
{
    // The primary screen holds the taskbar's notification area; its work
    // area keeps the prompt off the taskbar.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? CornerArea(screen->geometry(), screen->availableGeometry(), microrestform::WindowSize)
                  : QRect(QPoint(0, 0), microrestform::WindowSize);
}
} // namespace

microrestform::microrestform(int seconds, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_left(std::max(1, seconds))
{
    setObjectName(QStringLiteral("microrestform"));
    setWindowTitle(tr("Quellmor电脑版|远眺"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown without taking the keyboard; a click into it gives it the
    // keyboard as to any window, so that its two links can be reached.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(WindowSize);

    labChart = new QLabel(this);
    labChart->setObjectName(QStringLiteral("labChart"));
    labChart->setGeometry(12, 12, ChartSide, ChartSide);
    labChart->setPixmap(QPixmap::fromImage(DrawChart(QSize(ChartSide, ChartSide))));
    labChart->setAccessibleName(tr("远眺图"));

    labText = new QLabel(tr("看向远处 %1 秒").arg(m_left), this);
    labText->setObjectName(QStringLiteral("labText"));
    labText->setGeometry(112, 14, 140, 20);
    labText->setFont(SongFont(10.5, true));

    labLeft = new QLabel(QString::number(m_left), this);
    labLeft->setObjectName(QStringLiteral("labLeft"));
    labLeft->setGeometry(112, 38, 132, 40);
    labLeft->setFont(SongFont(24, true));
    labLeft->setAccessibleName(tr("剩余秒数"));
    {
        QPalette p = labLeft->palette();
        p.setColor(QPalette::WindowText, QColor(FaceColors::Leaf));
        labLeft->setPalette(p);
    }

    labSkip = MakeLink(this, "labSkip", tr("跳过"), QRect(112, 84, 40, 18));
    labChartRun = MakeLink(this, "labChartRun", tr("全屏远眺"), QRect(168, 84, 76, 18));
    connect(labSkip, &QLabel::linkActivated, this, [this] { end(End::Skipped); });
    connect(labChartRun, &QLabel::linkActivated, this, [this] { end(End::Chart); });
    // Enter or Space on the link with the focus follows it.
    labSkip->installEventFilter(this);
    labChartRun->installEventFilter(this);

    move(PlaceOn(PrimaryScreenRect()));

    Tim = new QTimer(this);
    Tim->setObjectName(QStringLiteral("Tim"));
    Tim->setInterval(1000);
    connect(Tim, &QTimer::timeout, this, &microrestform::tick);

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(FadeMs);
}

QPoint microrestform::PlaceOn(const QRect &screen)
{
    return PopupCorner(screen, WindowSize);
}

void microrestform::showPrompt()
{
    // Where the pointer rests now: a prompt that comes under it is not one
    // the user moved onto.
    m_pointerAtShow = QCursor::pos();
    setWindowOpacity(0.0);
    show();
    raise();
    m_fade->stop();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
    Tim->start();
}

void microrestform::dismiss()
{
    m_ended = true;
    Tim->stop();
    m_fade->stop();
    close();
}

void microrestform::tick()
{
    if (!m_pointerMoved && m_under && QCursor::pos() != m_pointerAtShow)
        m_pointerMoved = true;
    if (m_ended || held())
        return;
    if (--m_left > 0) {
        labLeft->setText(QString::number(m_left));
        return;
    }
    labLeft->setText(QStringLiteral("0"));
    end(End::Taken);
}

void microrestform::end(End how)
{
    if (m_ended)
        return;
    m_ended = true;
    Tim->stop();
    switch (how) {
    case End::Taken:
        emit taken();
        break;
    case End::Skipped:
        emit skipped();
        break;
    case End::Chart:
        emit chartRequested();
        close(); // the chart comes over everything at once
        return;
    }
    fadeOut();
}

void microrestform::fadeOut()
{
    m_fade->stop();
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::close, Qt::UniqueConnection);
    m_fade->start();
}

void microrestform::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(FaceColors::Paper));
    painter.setPen(QColor(FaceColors::Leaf));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void microrestform::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager) before any end: declined.
    if (!m_ended) {
        m_ended = true;
        Tim->stop();
        emit skipped();
    }
    event->accept();
}

bool microrestform::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == labSkip || watched == labChartRun) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            end(watched == labSkip ? End::Skipped : End::Chart);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void microrestform::keyPressEvent(QKeyEvent *event)
{
    // Escape is 跳过, once the user has given the prompt the keyboard.
    if (event->key() == Qt::Key_Escape) {
        end(End::Skipped);
        return;
    }
    QWidget::keyPressEvent(event);
}

void microrestform::enterEvent(QEnterEvent *event)
{
    // Looking at the prompt is no far gaze: the count holds meanwhile, once
    // the user moved the pointer onto it (not while a pointer left resting
    // where the prompt came lies under it).
    m_under = true;
    if (event->globalPosition().toPoint() != m_pointerAtShow)
        m_pointerMoved = true;
    QWidget::enterEvent(event);
}

void microrestform::leaveEvent(QEvent *event)
{
    m_under = false;
    m_pointerMoved = true; // it moved, off the prompt
    QWidget::leaveEvent(event);
}
