/*
 * Drives the main window: a fixed-size face drawn by the program, with the LED percentage, three
 * mode buttons, a settings link, a reminder note, the news panel and the tray menu, each turning
 * the user's input into a signal for the rest of the program. The controls are built late:
 * ensureFace runs buildControls on the first show or on the first call that needs them, and an LED
 * value or feed given before then waits in m_pendingLed or m_feedPending. Child controls report
 * pointer moves and focus through eventFilter, which sets the hint and link texts; a press on the
 * bare window drags it.
 */
#include "mainform.h"


#include "art/faceart.h"
#include "logic/feed/feedcolor.h"
#include "state/appstate.h"
#include "state/product.h"
#include "state/rwini.h"
#include "ui/clicklabel.h"
#include "ui/drawnicon.h"
#include "ui/feedpanel.h"
#include "ui/framecentring.h"
#include "ui/hover.h"
#include "ui/lednumber.h"
#include "ui/songfont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A button without a face of its own over the LED digits: the focus frame
// when it has the focus, nothing otherwise. Space (as any button) and
// Enter press it.
class LedButton final : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Auto-repeat is ignored, so holding Enter clicks once; other keys, Space among them, go
        // to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

} // namespace

// Builds only the window, its icon, the tray menu and the timer; the face's controls wait for
// ensureFace, so a program that starts in the tray never makes them.
mainform::mainform(AppState &state, Rwini &ini, QString programFolder, QString webHost, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ini(ini)
    , m_programFolder(std::move(programFolder))
    , m_webHost(std::move(webHost))
{
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(ProductName());
    // A fixed single border with a minimize box and no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(667, 451);
    // Drawn rather than decoded, so that no picture decoder is loaded for a
    // program that waits in the tray, and only when first shown.
    setWindowIcon(DrawnIcon(
        [](int side, qreal ratio) {
            // Drawn at the physical size: a side of 64 at ratio 1.5 gives a 96-pixel image marked
            // as ratio 1.5.
            QImage icon = DrawProgramIcon(int(std::lround(side * ratio)));
            icon.setDevicePixelRatio(ratio);
            return icon;
        },
        {64}));
    setMouseTracking(true);
    m_centring = new FrameCentring(this, FrameCentring::Area::Screen);
    buildTrayMenu();

    // The timer runs heartbeat on each timeout; it is not started here.
    Timc = new QTimer(this);
    Timc->setObjectName(QStringLiteral("Timc"));
    connect(Timc, &QTimer::timeout, this, &mainform::heartbeat);
}

mainform::~mainform() = default;

void mainform::buildControls()
{
    // One of the three buttons on the row at y 144, each 109 by 35; the event filter lets
    // eventFilter show its hint on a move or on focus.
    auto button = [this](const char *name, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 144, 109, 35);
        b->setFont(SongFont(10.5, true));
        b->setMouseTracking(true);
        b->setAttribute(Qt::WA_NoMousePropagation); // a move over a control is not one over the bare window
        b->installEventFilter(this);
        b->setAutoDefault(true); // Enter presses the button with the focus, as Space does
        return b;
    };
    comStart = button("comStart", tr("倒计时模式"), 296);
    Comhand = button("Comhand", tr("手动模式"), 416);
    ComHide = button("ComHide", tr("关闭窗口"), 536);
    connect(comStart, &QPushButton::clicked, this, [this] { emit chartRequested(true); });
    connect(Comhand, &QPushButton::clicked, this, [this] { emit chartRequested(false); });
    connect(ComHide, &QPushButton::clicked, this, &mainform::hideRequested);

    // Generic, so it returns the label's own type: LabConfig keeps ClickLabel's clicked signal and
    // setKeyboardReachable.
    auto label = [this]<typename L>(L *l, const char *name, const QRect &place) {
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
        l->setFont(SongFont(9));
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setMouseTracking(true);
        l->setAttribute(Qt::WA_NoMousePropagation);
        l->installEventFilter(this);
        return l;
    };

    LabConfig = label(new ClickLabel(tr("软件设置"), this), "LabConfig", QRect(591, 92, 49, 17));
    QFont configFont = SongFont(9);
    configFont.setUnderline(true);
    LabConfig->setFont(configFont);
    LabConfig->setStyleSheet(QStringLiteral("color: gray;"));
    LabConfig->setCursor(Qt::PointingHandCursor);
    LabConfig->setKeyboardReachable(true);
    connect(LabConfig, &ClickLabel::clicked, this, [this] { emit settingsRequested(false); });

    labTip = label(new QLabel(this), "labTip", QRect(300, 120, 333, 17));
    buildReminderNote();

    // Left edges of the tens, units, point and tenths; index 2, the point, is 9 by 38 where the
    // digits are 24 by 35.
    static constexpr std::array<int, 4> ledLeft{344, 372, 396, 408};
    for (int i = 0; i < 4; ++i) {
        auto *led = new QLabel(this);
        led->setObjectName(QStringLiteral("imgLED%1").arg(i));
        led->setGeometry(ledLeft[i], 28, i == 2 ? 9 : 24, i == 2 ? 38 : 35);
        // A control, not the bare window: the pointer over it changes no
        // hint, and a press on it starts no drag. A click on it opens the
        // history (eventFilter).
        led->setMouseTracking(true);
        led->setAttribute(Qt::WA_NoMousePropagation);
        led->installEventFilter(this);
        imgLED[i] = led;
    }
    // Covers all four digits (x 340 to 436) but lets the mouse through to the LED labels and
    // ledMouse; it serves the keyboard and the accessible name.
    ledButton = new LedButton(this);
    ledButton->setObjectName(QStringLiteral("ledButton"));
    ledButton->setGeometry(340, 24, 96, 46);
    ledButton->setFocusPolicy(Qt::StrongFocus);
    ledButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    ledButton->setAccessibleDescription(tr("打开用眼记录"));
    ledButton->installEventFilter(this);
    // The accessible name reads 0.0 until ShowLed gives a value.
    setLedName(QStringLiteral("0.0"));
    connect(ledButton, &QAbstractButton::clicked, this, &mainform::historyRequested);

    m_panel = CreateFeedPanel(this);
    Lablinebold = m_panel.Lablinebold;
    Imgbizhi = m_panel.Imgbizhi;
    LabImgText = m_panel.LabImgText;
    ImgAD = m_panel.ImgAD;
    for (ClickLabel *link : m_panel.Controls())
        link->installEventFilter(this);
    // Each headline emits its own row; the picture and its caption share NewsPictureRow.
    for (int i = 0; i < FeedHeadlineRows; ++i)
        connect(Lablinebold[i], &ClickLabel::clicked, this, [this, i] { emit feedLinkRequested(i); });
    for (ClickLabel *news : {Imgbizhi, LabImgText})
        connect(news, &ClickLabel::clicked, this, [this] { emit feedLinkRequested(NewsPictureRow); });
    connect(ImgAD, &ClickLabel::clicked, this, [this] { emit feedLinkRequested(AdvertRow); });

    LabLink = label(new QLabel(WelcomeText(), this), "LabLink", QRect(16, 433, 388, 12));
    QFont linkFont = SongFont(9);
    linkFont.setPixelSize(12);
    LabLink->setFont(linkFont);
    LabLink->setStyleSheet(QStringLiteral("color: white;"));

    for (ClickLabel *link : m_panel.Controls())
        link->setKeyboardReachable(true);
    // The pictures have no text to read out.
    Imgbizhi->setAccessibleName(tr("新闻图片"));
    ImgAD->setAccessibleName(tr("广告"));
    // Last, once every control it orders exists.
    orderTabs();
}

void mainform::orderTabs()
{
    // As the window reads: the LED digits and 软件设置 in the header, the
    // three buttons, then the news panel's headlines, picture and advert.
    // The panel in its three columns, each from the top.
    QList<QWidget *> panel;
    for (ClickLabel *link : m_panel.Controls())
        panel << link;
    // Dividing x by 100 groups controls whose left edges share a 100-pixel band into one column,
    // read from the top: x 120 and 180 share column 1, x 250 is column 2. Equal keys keep the
    // panel's order.
    std::stable_sort(panel.begin(), panel.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->x() / 100, a->y()) < std::pair(b->x() / 100, b->y());
    });
    QList<QWidget *> order{ledButton, LabConfig, comStart, Comhand, ComHide};
    order << panel;
    // Each call links one control to the next, so the chain runs ledButton, LabConfig, comStart
    // and on through the panel.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void mainform::setLedName(const QString &percentage)
{
    // A value of 12.5 gives a name ending in 12.5%.
    ledButton->setAccessibleName(tr("今日用眼健康指数 %1%").arg(percentage));
}

void mainform::buildTrayMenu()
{
    mnuTray = new QMenu(QStringLiteral("trayMenu"), this);
    mnuTray->setObjectName(QStringLiteral("mnuTray"));
    auto item = [this](const char *name, const QString &text) {
        QAction *a = mnuTray->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuShow = item("mnuShow", tr("显示|隐藏"));
    mnuChart = item("mnuChart", tr("开始远眺"));
    mnuConfig = item("mnuConfig", tr("设置"));
    mnuHistory = item("mnuHistory", tr("用眼记录"));
    // The pause submenu and the resume item come between 用眼记录 and the first separator.
    buildPauseMenu();
    mnuTray->addSeparator()->setObjectName(QStringLiteral("mnuSwp1"));
    mnuAbout = item("mnuAbout", tr("关于"));
    mnuWeb = item("mnuWeb", tr("官方网站"));
    mnuTray->addSeparator()->setObjectName(QStringLiteral("mnuSwp0"));
    mnuExit = item("mnuExit", tr("退出"));
    connect(mnuShow, &QAction::triggered, this, &mainform::showToggleRequested);
    // In countdown mode, as long as the settings say.
    connect(mnuChart, &QAction::triggered, this, &mainform::trayChartRequested);
    connect(mnuConfig, &QAction::triggered, this, [this] { emit settingsRequested(true); });
    connect(mnuHistory, &QAction::triggered, this, &mainform::historyRequested);
    connect(mnuAbout, &QAction::triggered, this, &mainform::aboutRequested);
    connect(mnuWeb, &QAction::triggered, this, &mainform::webSiteRequested);
    connect(mnuExit, &QAction::triggered, this, &mainform::exitRequested);
}

void mainform::buildPauseMenu()
{
    mnuPause = mnuTray->addMenu(tr("暂停提醒"));
    mnuPause->setObjectName(QStringLiteral("mnuPause"));
    // QT_TR_NOOP only marks the texts for translation; tr translates each as its action is made.
    const std::pair<const char *, RemindPause> choices[] = {
        {QT_TR_NOOP("30 分钟"), RemindPause::HalfHour},
        {QT_TR_NOOP("1 小时"), RemindPause::OneHour},
        {QT_TR_NOOP("2 小时"), RemindPause::TwoHours},
        {QT_TR_NOOP("直到明天"), RemindPause::UntilTomorrow},
    };
    // Numbers the actions mnuPause0 to mnuPause3 in the order listed.
    int n = 0;
    for (const auto &choice : choices) {
        // A copy the lambda can hold: structured bindings cannot be captured
        // by every compiler the project is built with.
        const char *text = choice.first;
        const RemindPause pause = choice.second;
        QAction *a = mnuPause->addAction(tr(text));
        a->setObjectName(QStringLiteral("mnuPause%1").arg(n++));
        connect(a, &QAction::triggered, this, [this, pause] { emit pauseRequested(pause); });
    }
    mnuResume = mnuTray->addAction(tr("恢复提醒"));
    mnuResume->setObjectName(QStringLiteral("mnuResume"));
    // Disabled until showRemindersPaused(true).
    mnuResume->setEnabled(false);
    connect(mnuResume, &QAction::triggered, this, &mainform::resumeRequested);
}

void mainform::buildReminderNote()
{
    // Above the three buttons, over the hint's line, in the amber of a due
    // reminder on the tray icon.
    reminderNote = new QFrame(this);
    reminderNote->setObjectName(QStringLiteral("reminderNote"));
    reminderNote->setGeometry(296, 88, 290, 52);
    reminderNote->setStyleSheet(QStringLiteral("#reminderNote { background: #fff6d5; border: 1px solid #e0a800; "
                                               "border-radius: 3px; }"
                                               "#labNote { color: #6b4a00; }"));
    reminderNote->setAttribute(Qt::WA_NoMousePropagation);
    labNote = new QLabel(reminderNote);
    labNote->setObjectName(QStringLiteral("labNote"));
    labNote->setFont(SongFont(9, true));
    comNoteStart = new QPushButton(tr("开始远眺", "the reminder note's button"), reminderNote);
    comNoteStart->setObjectName(QStringLiteral("comNoteStart"));
    comNoteLater = new QPushButton(tr("稍后提醒", "the reminder note's button"), reminderNote);
    comNoteLater->setObjectName(QStringLiteral("comNoteLater"));
    for (QPushButton *b : {comNoteStart, comNoteLater}) {
        b->setFont(SongFont(9));
        // Pressed by a click, or by the keyboard once the user is in the
        // window; the reminder itself gives none of them the focus.
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(comNoteStart);
    buttons->addWidget(comNoteLater);
    auto *rows = new QVBoxLayout(reminderNote);
    rows->setContentsMargins(8, 3, 6, 3);
    rows->setSpacing(1);
    rows->addWidget(labNote);
    rows->addLayout(buttons);
    reminderNote->setAccessibleName(tr("休息提醒"));
    // Hidden until showReminderNote gets a valid time.
    reminderNote->hide();
    connect(comNoteStart, &QPushButton::clicked, this, [this] { emit chartRequested(true); });
    connect(comNoteLater, &QPushButton::clicked, this, &mainform::snoozeRequested);
}

void mainform::showReminderNote(const QDateTime &due)
{
    ensureFace();
    // An invalid time takes the note down and brings back the hint line it covers.
    if (!due.isValid()) {
        // When the focus was inside the note, it goes to the countdown button as the note hides.
        const bool hadFocus = reminderNote->isAncestorOf(focusWidget());
        reminderNote->hide();
        labTip->show();
        if (hadFocus)
            comStart->setFocus();
        return;
    }
    // A due time of 14:05 gives a text ending in （14:05）, in the fixed 24-hour pattern whatever
    // the locale.
    labNote->setText(tr("该让眼睛休息一下了（%1）").arg(QLocale().toString(due.time(), QStringLiteral("HH:mm"))));
    labTip->hide();
    reminderNote->show();
    // Raised above labTip and any other control in the same place.
    reminderNote->raise();
}

void mainform::showRemindersPaused(bool paused)
{
    mnuResume->setEnabled(paused);
}

void mainform::centreOnScreen()
{
    m_centring->centre();
}

void mainform::setVisible(bool visible)
{
    // Every show, whatever path it comes by, builds the face first, so the controls exist before
    // the window appears.
    if (visible)
        ensureFace();
    QWidget::setVisible(visible);
}

void mainform::ensureFace()
{
    if (m_everShown)
        return;
    // Set before buildControls, so the body runs once.
    m_everShown = true;
    buildControls();
    // At a ratio other than 1 the point is drawn for it, as ShowLedNumber draws the digits; at 1
    // the GIF is loaded. The ratio is read once, here.
    if (const qreal ratio = imgLED[2]->devicePixelRatioF(); ratio != 1)
        imgLED[2]->setPixmap(QPixmap::fromImage(DrawLedPoint(ratio)));
    else
        imgLED[2]->setPixmap(QPixmap(m_programFolder + QStringLiteral("/img/led/point.gif")));
    if (!m_pendingLed.isNull()) {
        // setLedName reads m_pendingLed before the exchange empties it.
        setLedName(m_pendingLed);
        ShowLedNumber(std::exchange(m_pendingLed, QString()), imgLED, m_programFolder);
    }
    // A feed that came before the first show is shown now, and the flag is cleared.
    if (std::exchange(m_feedPending, false))
        ShowFeed();
}

void mainform::ShowLed(const QString &percentage)
{
    // Before the first show only the latest value is kept; an earlier pending one is replaced.
    if (m_everShown) {
        setLedName(percentage);
        ShowLedNumber(percentage, imgLED, m_programFolder);
    } else
        m_pendingLed = percentage;
}

void mainform::ShowFeed()
{
    // Only a flag is kept: the feed is read from m_state when shown, so the newest items are used.
    if (!m_everShown) {
        m_feedPending = true;
        return;
    }
    // Pictures are chosen from the feed items, the settings and the folders; the free ::ShowFeed
    // then fills the panel, not this member.
    const PanelPictures pictures = ChoosePanelPictures(m_state.FeedItems, m_ini, m_programFolder, m_webHost);
    ::ShowFeed(m_state.FeedItems, pictures, m_panel);
}

void mainform::focusControl(bool startButton)
{
    // The controls may not exist yet; ensureFace builds them before one takes the focus.
    ensureFace();
    (startButton ? comStart : ComHide)->setFocus();
}

void mainform::closeEvent(QCloseEvent *event)
{
    // The user's own close from the title bar comes as a spontaneous event;
    // the program decides whether that hides the window or ends it. Without
    // a handler there is nothing to keep the window for.
    if (!m_closeHandler || m_closeHandler(event->spontaneous()))
        event->accept();
    else
        event->ignore();
}

// Face, hints and hover -------------------------------------------------------

void mainform::paintEvent(QPaintEvent *)
{
    // Drawn for the ratio of the screen the window is on, and again when it
    // moves to a screen of another.
    const qreal ratio = devicePixelRatioF();
    // Redrawn only when missing or drawn for another ratio; most paints reuse the pixmap.
    if (m_face.isNull() || m_face.devicePixelRatio() != ratio)
        m_face = QPixmap::fromImage(DrawMainFace(m_webHost, ratio));
    QPainter p(this);
    p.drawPixmap(0, 0, m_face);
}

void mainform::mousePressEvent(QMouseEvent *event)
{
    // The press point, in window coordinates, anchors the drag.
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void mainform::mouseMoveEvent(QMouseEvent *event)
{
    // Moves over controls never arrive here, as they set WA_NoMousePropagation; any move over the
    // bare window resets the hints.
    hoverBareWindow();
    // The window moves by the pointer's offset from the press point: pressed at (10,10), now at
    // (15,12), it shifts by (5,2), keeping the pointer at (10,10) in it.
    if (event->buttons() & Qt::LeftButton)
        move(pos() + event->position().toPoint() - m_dragStart);
    QWidget::mouseMoveEvent(event);
}

bool mainform::eventFilter(QObject *watched, QEvent *event)
{
    // The LED labels go only to ledMouse, never to hoverControl; false lets each label handle the
    // event as usual.
    if (std::find(imgLED.begin(), imgLED.end(), watched) != imgLED.end()) {
        ledMouse(static_cast<QWidget *>(watched), event);
        return false;
    }
    // The keyboard's focus shows the hint of its control, as the pointer does.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::FocusIn)
        hoverControl(watched);
    return QWidget::eventFilter(watched, event);
}

void mainform::ledMouse(QWidget *led, QEvent *event)
{
    // Only left presses and releases count.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return;
    const QPoint global = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // Global, since the window may move between press and release.
        m_ledPress = global;
        return;
    }
    // A press that dragged the window is no click.
    const bool dragged = (global - m_ledPress).manhattanLength() >= QApplication::startDragDistance();
    // Opens the history only when released over the same digit; with a drag distance of 10, a move
    // of 4 across and 3 down (7) still counts as a click.
    if (!dragged && led->rect().contains(led->mapFromGlobal(global)))
        emit historyRequested();
}

void mainform::hoverBareWindow()
{
    // Without a reminder source the hint shows its prefix with no time.
    labTip->setText(BareWindowHint(m_nextReminder ? m_nextReminder() : QDateTime()));
    LabLink->setText(WelcomeText());
    // Each headline returns to its own feed colour and the caption to the default, undoing any
    // hover look.
    for (int i = 0; i < FeedHeadlineRows; ++i)
        setLinkLook(Lablinebold[i], false, FeedColor(m_state.FeedItems, i));
    setLinkLook(LabImgText, false, ColorFromBgr(FeedDefaultColorValue));
}

void mainform::hoverControl(QObject *control)
{
    const QString hint = ControlHint(control->objectName());
    // A null hint means the control has none of its own; the feed links then show their URL in
    // LabLink instead.
    if (!hint.isNull()) {
        labTip->setText(hint);
        return;
    }
    // The advert only shows its URL; the picture and its caption also light the caption up.
    if (control == ImgAD) {
        LabLink->setText(m_state.FeedItems[AdvertRow].url);
    } else if (control == Imgbizhi || control == LabImgText) {
        setLinkLook(LabImgText, true, ColorFromBgr(FeedHoverColorValue));
        LabLink->setText(m_state.FeedItems[NewsPictureRow].url);
    } else {
        // The look set here stays until the next move over the bare window resets it.
        for (int i = 0; i < FeedHeadlineRows; ++i) {
            if (control == Lablinebold[i]) {
                setLinkLook(Lablinebold[i], true, ColorFromBgr(FeedHoverColorValue));
                LabLink->setText(m_state.FeedItems[i].url);
            }
        }
    }
}

void mainform::setLinkLook(QLabel *label, bool on, const QColor &colour)
{
    // A copy of the font and of the palette is changed and set back: underline and colour together
    // make the link look.
    QFont f = label->font();
    f.setUnderline(on);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}
