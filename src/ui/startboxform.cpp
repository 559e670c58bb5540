#include "startboxform.h"

#include "art/faceart.h"
#include "state/appstate.h"
#include "state/language.h"
#include "ui/englishplaces.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace {
// A calm grey that still reads on the pale green ground (over 4.5:1).
const QColor LabelGrey(0x59, 0x59, 0x59);
// Shown when the data set lacks the background picture.
const QColor PlainBackground(0xF2, 0xF7, 0xEE);

QFont DesignFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(DesignFont(9, false));
    return label;
}

// The seconds box is as narrow as the design's bitmap digits; a wider
// fallback font would clip the last digit, so it gets smaller instead.
void FitWidth(QLabel *label, const QString &widest)
{
    QFont font = label->font();
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > 7 && QFontMetrics(font).horizontalAdvance(widest) > label->width()) {
        font.setPixelSize(--pixels);
    }
    label->setFont(font);
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setFont(DesignFont(10.5, true));
    return button;
}
} // namespace

startboxform::startboxform(const AppState &state, const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_clock(state)
    , m_background(TextPicture(programFolder, QStringLiteral("startbox.gif")))
{
    setObjectName(QStringLiteral("startboxform"));
    setWindowTitle(tr("Quellmor电脑版|提醒窗口"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(PopupClock::WindowSize);
    setMouseTracking(true);

    // The seconds in bold digits 13 pixels high, ending where they always did.
    Lab = MakeLabel(this, "Lab", QStringLiteral("180"), QRect(76, 109, 36, 18));
    Lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    {
        QFont digits = Lab->font();
        digits.setPixelSize(13);
        digits.setBold(true);
        Lab->setFont(digits);
    }
    Label1 = MakeLabel(this, "Label1", tr("秒后关闭"), QRect(116, 112, 53, 13));
    FitWidth(Lab, QStringLiteral("180"));
    for (QLabel *label : {Lab, Label1}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, LabelGrey);
        label->setPalette(p);
    }

    ComOK = MakeButton(this, "ComOK", tr("打开主窗口"), QRect(16, 128, 149, 25));
    ComCancel = MakeButton(this, "ComCancel", tr("不了下次吧"), QRect(16, 160, 149, 25));
    // Beside the two, in the free strip right of them; the text sets the width.
    ComLater = MakeButton(this, "ComLater", tr("稍后提醒"), QRect(172, 160, 77, 25));
    ComLater->setFont(DesignFont(9, false));
    // "180 s to close": the seconds move left to make room for the words.
    PlaceForEnglish(this, {{"Lab", {66, 109, 36, 18}}, {"Label1", {106, 112, 64, 13}}});

    Label2 = MakeLabel(this, "Label2", QStringLiteral("×"), QRect(242, 5, 11, 11));
    Label2->setAlignment(Qt::AlignCenter);
    // Some CJK fonts draw the mark full width: smaller then, in its place.
    FitWidth(Label2, QStringLiteral("×"));
    Label2->setMouseTracking(true);
    Label2->installEventFilter(this);
    {
        // Lit, the mark stands on the button-face colour.
        QPalette p = Label2->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        Label2->setPalette(p);
    }

    connect(ComOK, &QPushButton::clicked, this, [this] {
        emit openMainRequested();
        close();
    });
    connect(ComCancel, &QPushButton::clicked, this, &QWidget::close);
    // From the keyboard: Enter presses the button with the focus (at first
    // ComCancel), Escape is ComCancel.
    for (QPushButton *button : {ComOK, ComCancel, ComLater})
        button->setAutoDefault(true);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, ComCancel, &QPushButton::click);
    connect(ComLater, &QPushButton::clicked, this, [this] {
        emit snoozeRequested();
        close();
    });

    // The load.
    move(m_clock.load(primaryScreenRect()));
    Lab->setVisible(m_clock.labelsVisible());
    Label1->setVisible(m_clock.labelsVisible());

    Tim = new QTimer(this);
    Tim->setObjectName(QStringLiteral("Tim"));
    Tim->setInterval(100);
    connect(Tim, &QTimer::timeout, this, &startboxform::tick);
    Tim->start();
}

void startboxform::showReminder()
{
    // Shown without taking the keyboard: a user typing elsewhere keeps
    // typing there, and a space or Enter meant for that program does not
    // answer the pop-up unseen. ComCancel has the focus once the user clicks
    // into it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    ComCancel->setFocus(Qt::OtherFocusReason);
}

void startboxform::tick()
{
    const PopupClock::Step step = m_clock.tick(primaryScreenRect());
    // Only a real change moves the window: an unchanged position costs
    // nothing, and moving never activates it.
    if (pos() != step.position)
        move(step.position);
    if (step.caption && Lab->text() != *step.caption)
        Lab->setText(*step.caption);
    if (step.close) {
        Tim->stop();
        close();
    }
}

void startboxform::paintEvent(QPaintEvent *)
{
    // The data set's ground is drawn for 100 %; on a screen of another ratio
    // it is drawn for that ratio, so its text is as sharp as the buttons'.
    if (const qreal ratio = devicePixelRatioF(); ratio != 1 && m_background.devicePixelRatio() != ratio)
        m_background = QPixmap::fromImage(DrawPopupGround(ratio));
    QPainter painter(this);
    painter.fillRect(rect(), PlainBackground);
    if (!m_background.isNull())
        painter.drawPixmap(0, 0, m_background);
}

void startboxform::mouseMoveEvent(QMouseEvent *event)
{
    setCloseMarkLit(false);
    QWidget::mouseMoveEvent(event);
}

bool startboxform::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2) {
        switch (event->type()) {
        case QEvent::Enter:
            setCloseMarkLit(true);
            break;
        case QEvent::MouseMove:
            setCloseMarkLit(true);
            // Kept from the window below, whose moves clear the mark.
            return true;
        case QEvent::MouseButtonPress:
            // Taken here so the release comes back to the mark.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                Label2->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
                close();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void startboxform::setCloseMarkLit(bool lit)
{
    if (Label2->autoFillBackground() != lit)
        Label2->setAutoFillBackground(lit);
}

QRect startboxform::primaryScreenRect()
{
    // The work area of the screen that holds the taskbar's notification
    // area: never over the taskbar.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? CornerArea(screen->geometry(), screen->availableGeometry(), PopupClock::WindowSize)
                  : QRect(QPoint(0, 0), PopupClock::WindowSize);
}
