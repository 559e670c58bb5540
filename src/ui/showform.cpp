#include "showform.h"

#include "art/faceart.h"
#include "logic/chart/chartimage.h"
#include "logic/chart/runlog.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/freememory.h"
#include "platform/waylandsession.h"
#include "state/appstate.h"
#include "ui/chartscreenwindow.h"
#include "ui/leavelayer.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Design sizes of the bar's parts, in pixels.
constexpr int BarHeight = 30;
constexpr int ClockWidth = 69;
constexpr int ClockSpacerHeight = 10;
constexpr int ClockHeight = 20;
constexpr int RunTimeWidth = 93;
constexpr int TipWidth = 234;
constexpr int CloseSide = 28;

// A tall, condensed, heavy face for the run time; Impact where it is
// installed, otherwise the nearest condensed bold face.
QFont RunTimeFont()
{
    QFont font;
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Impact"), Qt::CaseInsensitive)) {
        font.setFamily(QStringLiteral("Impact"));
    } else {
        font.setFamilies({QStringLiteral("Haettenschweiler"), QStringLiteral("Nimbus Sans Narrow"),
                          QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
                          QStringLiteral("Arial Narrow")});
        font.setBold(true);
        font.setStretch(QFont::Condensed);
    }
    font.setPointSize(18);
    return font;
}

QLabel *MakeBarLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Opaque, so the labels together form one bar over the chart.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Movement over the bar is not movement over the chart.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

} // namespace

showform::showform(AppState &state, const Clock &clock, QString programFolder, QWidget *parent)
    : showform(state, clock, std::move(programFolder), MakeLeaveAsker(), nullptr, parent)
{}

showform::showform(AppState &state, const Clock &clock, QString programFolder, LeaveAsker &asker, QWidget *parent)
    : showform(state, clock, std::move(programFolder), nullptr, &asker, parent)
{}

showform::~showform()
{
    stopFollowingScreens(true);
}

showform::showform(AppState &state, const Clock &clock, QString programFolder, std::unique_ptr<LeaveAsker> ownAsker,
                   LeaveAsker *asker, QWidget *parent)
    // A window of its own even when the main window is its parent.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_state(state)
    , m_clock(clock)
    , m_programFolder(std::move(programFolder))
    , m_ownAsker(std::move(ownAsker))
    , m_asker(asker ? *asker : *m_ownAsker)
    , m_run(state)
    , m_pictures(m_programFolder)
{
    setObjectName(QStringLiteral("showform"));
    // Where the window manager would put the chart on the screen the user
    // works on rather than the primary one, the window stands unmanaged at
    // the primary screen's place (XWayland on wlroots desktops).
    if (WindowManagerIgnoresPlaces())
        setWindowFlag(Qt::BypassWindowManagerHint);
    // What a screen reader says of it, and how to leave it.
    setAccessibleName(tr("远眺图"));
    setAccessibleDescription(tr("单击或按空格键，可提前退出"));
    // The chart covers every pixel; nothing needs clearing before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    Tim = new QTimer(this);
    Tim->setObjectName(QStringLiteral("Tim"));
    Tim->setInterval(1000);
    connect(Tim, &QTimer::timeout, this, &showform::tick);

    labTip = MakeBarLabel(this, "labTip");
    labTim = MakeBarLabel(this, "labTim");
    labtimnowTop = MakeBarLabel(this, "labtimnowTop");
    labtimnow = MakeBarLabel(this, "labtimnow");
    ImgTip = MakeBarLabel(this, "ImgTip");
    ImgTip->setAutoFillBackground(false);

    labTim->setFont(RunTimeFont());
    // A calm grey on the bar's own grey, still over 4.5:1 against it.
    QPalette grey = labTim->palette();
    grey.setColor(QPalette::WindowText, QColor(0x5c, 0x5c, 0x5c));
    labTim->setPalette(grey);
    labTim->setText(QStringLiteral("00:00:00"));

    labTip->resize(0, BarHeight);
    labTim->resize(RunTimeWidth, BarHeight);
    labtimnowTop->resize(ClockWidth, ClockSpacerHeight);
    labtimnow->resize(ClockWidth, ClockHeight);
    ImgTip->resize(TipWidth, BarHeight);

    Comclose = new QPushButton(QStringLiteral("×"), this);
    Comclose->setObjectName(QStringLiteral("Comclose"));
    QFont closeFont;
    closeFont.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei")});
    closeFont.setPointSizeF(15.75);
    Comclose->setFont(closeFont);
    Comclose->resize(CloseSide, CloseSide);
    // Space is the window's own key; the button must not take it.
    Comclose->setFocusPolicy(Qt::NoFocus);
    Comclose->setAttribute(Qt::WA_NoMousePropagation);
    connect(Comclose, &QPushButton::clicked, this, &showform::ConfirmExit);

    // In front of the bar: the tip picture, then the close button.
    ImgTip->raise();
    Comclose->raise();

    // The window watches the pointer over its parts too, so it knows where
    // the pointer rests even when that is over the bar.
    for (QWidget *part : bar()) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
    }
    Comclose->setMouseTracking(true);
    Comclose->installEventFilter(this);
}

void showform::open()
{
    if (m_open) {
        raise();
        activateWindow();
        return;
    }
    m_open = true;
    m_onScreen = false;
    m_state.ChartShowing = true;
    Tim->start(1000);
    labtimnow->setText(QStringLiteral("00:00"));
    labTim->setText(QStringLiteral("00:00:00"));

    // Every screen's chart is started before any window is shown, so that
    // decoding or drawing goes on while the windows are mapped.
    for (const QScreen *screen : QGuiApplication::screens())
        m_pictures.prepare(GetScreenSize(screen));
    placeOnScreen(QGuiApplication::primaryScreen());

    // Every run starts with the bar and the pointer shown and the opening tip.
    m_shownTip = ChartTick::NoTipChange;
    const QPixmap start = tipPicture(-1);
    if (!start.isNull()) {
        ImgTip->setPixmap(start);
        ImgTip->resize(start.deviceIndependentSize().toSize());
    }
    setBarVisible(true);
    setPointerShown(true);

    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // A move reported at the pointer's present place is not the user's.
    m_lastPointer = QCursor::pos();
    watchScreens();
    followScreens();
    // An unmanaged window is given the keyboard by no window manager: it
    // takes it for the run.
    if (windowFlags().testFlag(Qt::BypassWindowManagerHint))
        grabKeyboard();
}

void showform::layoutBar(int width)
{
    const int w = width;
    labtimnowTop->move(w - labtimnowTop->width(), 0);
    labtimnow->move(w - labtimnow->width(), labtimnowTop->height());
    // The run time starts half its design width left of the middle and
    // reaches the clock column.
    const int timLeft = int(std::lround(float(w) / 2.0f - float(RunTimeWidth) / 2.0f));
    labTim->setGeometry(timLeft, 0, labtimnow->x() - timLeft, BarHeight);
    labTip->setGeometry(0, 0, w - labtimnow->width() - labTim->width(), BarHeight);
    ImgTip->move(0, 0);
    Comclose->move(w - Comclose->width(), 0);
}

void showform::tick()
{
    const ChartTick t = m_run.tick(m_clock.now());
    labTim->setText(t.runTime);
    labtimnow->setText(t.clock);
    if (t.tip != ChartTick::NoTipChange && t.tip != m_shownTip)
        showTip(t.tip);
    setBarVisible(t.barVisible);
    if (t.hidePointer)
        setPointerShown(false);
    if (t.refreshFeed)
        emit feedRefreshRequested();
    if (t.end)
        ConfirmExit();
}

void showform::showTip(int tip)
{
    m_shownTip = tip;
    // A missing tip picture keeps the one shown before.
    const QPixmap picture = tipPicture(tip);
    if (picture.isNull())
        return;
    ImgTip->setPixmap(picture);
    ImgTip->resize(picture.deviceIndependentSize().toSize());
}

QPixmap showform::tipPicture(int tip) const
{
    // The data set's pictures are drawn for 100 %; on a screen of another
    // ratio the tip is drawn for it, so its text is as sharp as the bar's.
    if (const qreal ratio = devicePixelRatioF(); ratio != 1)
        return QPixmap::fromImage(DrawChartTip(ChartTipText(tip), ratio));
    return QPixmap(tip < 0 ? TipStartPicturePath(m_programFolder) : TipPicturePath(m_programFolder, tip));
}

std::array<QWidget *, 5> showform::bar() const
{
    return {ImgTip, labTip, labTim, labtimnowTop, labtimnow};
}

void showform::setBarVisible(bool visible)
{
    for (QWidget *item : bar())
        item->setVisible(visible);
}

void showform::setPointerShown(bool shown)
{
    m_pointerShown = shown;
    if (shown)
        unsetCursor();
    else
        setCursor(Qt::BlankCursor);
    for (ChartScreenWindow *other : m_others)
        other->setPointerShown(shown);
}

void showform::ConfirmExit()
{
    ConfirmExitOver(this);
}

void showform::ConfirmExitOver(QWidget *window)
{
    if (!m_open || m_asking)
        return;
    Tim->stop();
    setPointerShown(true);
    if (m_run.atEnd()) {
        close();
        return;
    }
    m_asking = true;
    const bool leave = m_asker.confirmLeave(window);
    m_asking = false;
    if (leave)
        close();
    else if (m_open)
        Tim->start(); // the seconds spent on the question are not counted
}

void showform::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) asks the leave question like the
    // space bar, after this event is done with.
    if (m_open && event->spontaneous()) {
        event->ignore();
        QMetaObject::invokeMethod(this, &showform::ConfirmExit, Qt::QueuedConnection);
        return;
    }
    if (m_open) {
        // Hidden before the main window comes back, so that window gets the focus.
        hide();
        unload();
    }
    event->accept();
}

void showform::unload()
{
    m_open = false;
    if (keyboardGrabber() == this)
        releaseKeyboard();
    // The other screens' windows go at once, before the main window comes back.
    stopFollowingScreens(false);
    Tim->stop();
    m_state.ChartShowing = false;
    // The charts are large; they are made again at the next run.
    m_chart = QImage();
    m_pictures.clear();
    unsetCursor();
    emit unloaded();
    // So is the window's drawing surface: once the close is done with, it
    // shrinks to a pixel, and grows again to the window's size at the next
    // run's first paint.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_open || isVisible())
                return;
            if (QBackingStore *surface = backingStore())
                surface->resize(QSize(1, 1));
            ReturnFreedMemory();
        },
        Qt::QueuedConnection);
}

void showform::paintEvent(QPaintEvent *event)
{
    PaintChart(*this, *event, m_pictures, m_open ? m_screen : QSize(), m_chart);
    if (m_open && !m_onScreen) {
        m_onScreen = true;
        // Told once the paint is flushed, when the event loop comes round.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_open)
                    emit onScreen();
            },
            Qt::QueuedConnection);
    }
}

void showform::mouseMoveEvent(QMouseEvent *event)
{
    pointerMovedOverChart(event->globalPosition().toPoint());
}

void showform::pointerMovedOverChart(QPoint global)
{
    // Changing the cursor or hiding the bar makes the toolkit report a move at
    // the pointer's unchanged place; only a real change of place counts.
    if (!m_open || global == m_lastPointer)
        return;
    m_lastPointer = global;
    m_run.mouseMoved();
    setBarVisible(true);
    setPointerShown(true);
}

void showform::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ConfirmExit();
}

bool showform::AsksToLeave(const QKeyEvent &event)
{
    // Escape asks as the space bar does. On its press, not its release: the
    // question itself is answered by Escape's press, and the release that
    // follows must not ask again.
    if (event.isAutoRepeat())
        return false;
    return event.type() == QEvent::KeyPress ? event.key() == Qt::Key_Escape : event.key() == Qt::Key_Space;
}

QWidget *showform::keyedWindow()
{
    if (keyboardGrabber() != this)
        return this;
    const QPoint pointer = QCursor::pos();
    for (ChartScreenWindow *other : m_others) {
        if (other->isVisible() && other->geometry().contains(pointer))
            return other;
    }
    return this;
}

void showform::keyPressEvent(QKeyEvent *event)
{
    if (AsksToLeave(*event)) {
        ConfirmExitOver(keyedWindow());
        return;
    }
    QWidget::keyPressEvent(event);
}

void showform::keyReleaseEvent(QKeyEvent *event)
{
    if (AsksToLeave(*event)) {
        ConfirmExitOver(keyedWindow());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool showform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // Not movement over the chart, but where the pointer now is: when
        // the bar hides under a resting pointer, the move the toolkit then
        // reports on the chart is at this same place.
        m_lastPointer = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == labTim || watched == labtimnow || watched == labTip)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            ConfirmExit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The screens ------------------------------------------------------------------

QPixmap showform::chartPixmap()
{
    if (m_chart.isNull() && m_open && !m_screen.isEmpty())
        m_chart = TakeChart(*this, m_pictures, m_screen);
    return QPixmap::fromImage(m_chart);
}

void showform::placeOnScreen(QScreen *screen)
{
    m_chartScreen = screen;
    const QRect area = screen ? screen->geometry() : QRect();
    const QSize pixels = GetScreenSize(screen);
    if (pixels != m_screen) {
        m_screen = pixels;
        m_chart = QImage();
        m_pictures.prepare(pixels);
    }
    m_area = area;
    layoutBar(area.isValid() ? area.width() : m_screen.width());
    if (!area.isValid())
        return;
    // Within one desktop (the monitors of one X screen) the window just
    // moves; to a screen apart from it, the toolkit makes the window anew
    // there, hidden, so it is shown again.
    const QScreen *before = this->screen();
    const bool apart = isVisible() && before && before != screen && !before->virtualSiblings().contains(screen);
    if (apart)
        hide();
    setScreen(screen);
    setGeometry(area);
    if (apart) {
        showFullScreen();
        raise();
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

void showform::followScreens()
{
    if (!m_open)
        return;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();

    // The bar goes with the primary screen, and the chart with its size.
    if (primary && (primary != m_chartScreen || primary->geometry() != m_area || GetScreenSize(primary) != m_screen)) {
        placeOnScreen(primary);
        showFullScreen();
        update();
    }

    std::erase_if(m_others, [&](ChartScreenWindow *other) {
        if (other->chartScreen() != primary && screens.contains(other->chartScreen()))
            return false;
        // Not deleted here: this may run inside that window's own event.
        other->hide();
        other->deleteLater();
        return true;
    });
    std::vector<QSize> sizes{m_screen};
    for (QScreen *screen : screens) {
        if (screen == primary)
            continue;
        const auto known = std::find_if(m_others.begin(), m_others.end(),
                                        [&](const ChartScreenWindow *other) { return other->chartScreen() == screen; });
        ChartScreenWindow *other = known != m_others.end() ? *known : nullptr;
        if (!other) {
            other = new ChartScreenWindow(*this, m_pictures, screen);
            other->setPointerShown(m_pointerShown);
            m_others.push_back(other);
        }
        other->follow();
        sizes.push_back(GetScreenSize(screen));
    }
    // A screen that changed size no longer needs the chart of its old size.
    m_pictures.keepOnly(sizes);
}

void showform::watchScreens()
{
    const auto watchSize = [this](QScreen *screen) {
        m_screenWatch.push_back(connect(screen, &QScreen::geometryChanged, this, &showform::followScreens));
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchSize(screen);
    m_screenWatch.push_back(connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watchSize](QScreen *added) {
        watchSize(added);
        followScreens();
    }));
    m_screenWatch.push_back(connect(qGuiApp, &QGuiApplication::screenRemoved, this, &showform::followScreens));
    m_screenWatch.push_back(connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &showform::followScreens));
}

void showform::stopFollowingScreens(bool now)
{
    for (const QMetaObject::Connection &c : m_screenWatch)
        disconnect(c);
    m_screenWatch.clear();
    for (ChartScreenWindow *other : m_others) {
        other->hide();
        if (now)
            delete other;
        else
            other->deleteLater(); // this may run inside that window's own event
    }
    m_others.clear();
}
