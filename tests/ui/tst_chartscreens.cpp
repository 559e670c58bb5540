// The chart run on every screen: a window of its own on each, the bar on the
// primary one, input on any of them going to the run, and screens that come,
// go or change size during a run. The screens beside the offscreen platform's
// own are added, changed and removed here as a windowing system would.

#include "art/chartart.h"
#include "logic/chart/chartimage.h"
#include "logic/chart/chartpicture.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "ui/chartscreenwindow.h"
#include "ui/leaveasker.h"
#include "ui/showform.h"

#include "support/testfolder.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

class ScriptedAsker final : public LeaveAsker
{
public:
    QList<bool> answers;
    int asked = 0;
    QPointer<QWidget> parent;

    bool confirmLeave(QWidget *over) override
    {
        ++asked;
        parent = over;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// A screen of the windowing system: its geometry in device-independent
// units and its pixel ratio, so its pixels are geometry x ratio.
class PlatformScreen final : public QPlatformScreen
{
public:
    PlatformScreen(QRect geometry, qreal ratio)
        : m_geometry(geometry)
        , m_ratio(ratio)
    {}
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    qreal devicePixelRatio() const override { return m_ratio; }
    QSizeF physicalSize() const override { return QSizeF(m_geometry.size()) * 0.2646; } // 96 DPI
    QString name() const override
    {
        return QStringLiteral("test%1x%2").arg(m_geometry.width()).arg(m_geometry.height());
    }

    QRect m_geometry;
    qreal m_ratio;
};

// A screen plugged in for the length of a test (or until unplugged).
class TestScreen
{
public:
    explicit TestScreen(QRect geometry, qreal ratio = 1.0, bool primary = false)
        : m_platform(new PlatformScreen(geometry, ratio))
    {
        QWindowSystemInterface::handleScreenAdded(m_platform, primary);
    }
    ~TestScreen() { unplug(); }
    TestScreen(const TestScreen &) = delete;
    TestScreen &operator=(const TestScreen &) = delete;

    QScreen *screen() const { return m_platform ? m_platform->screen() : nullptr; }
    void makePrimary() { QWindowSystemInterface::handlePrimaryScreenChanged(m_platform); }
    void resize(QRect geometry)
    {
        m_platform->m_geometry = geometry;
        QWindowSystemInterface::handleScreenGeometryChange(screen(), geometry, geometry);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    // The platform screen goes with its removal.
    void unplug()
    {
        if (m_platform)
            QWindowSystemInterface::handleScreenRemoved(m_platform);
        m_platform = nullptr;
    }

private:
    PlatformScreen *m_platform;
};

struct Fixture
{
    TestFolder folder{TestFolder::WithDataSet};
    AppState state;
    ManualClock clock;
    ScriptedAsker asker;
    showform w{state, clock, folder.path(), asker};
    QStringList events;

    Fixture()
    {
        QObject::connect(&w, &showform::unloaded, &w, [this] { events << QStringLiteral("unloaded"); });
    }
    ~Fixture()
    {
        if (w.isOpen()) {
            asker.answers = {true};
            w.ConfirmExit();
        }
    }

    void start(qint32 seconds)
    {
        state.ChartSeconds = seconds;
        w.open();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1);
            w.tick();
        }
    }

    ChartScreenWindow *windowOn(const QScreen *screen) const
    {
        for (ChartScreenWindow *other : w.screenWindows())
            if (other->chartScreen() == screen)
                return other;
        return nullptr;
    }

    bool barShown() const { return !w.findChild<QLabel *>(QStringLiteral("labTim"))->isHidden(); }
};

// What the window shows, pixel for pixel.
QImage Grabbed(QWidget &window)
{
    QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

bool HasDataSet(const TestFolder &folder)
{
    return QFile::exists(folder.file(QStringLiteral("img/qlm/1920.1080.gif")));
}

} // namespace

class TestChartScreens : public QObject
{
    Q_OBJECT

private slots:
    void coversEveryScreen();
    void inputOnOtherScreen_data();
    void inputOnOtherScreen();
    void pointerOverOtherScreen();
    void screensComeAndGo();
    void barFollowsThePrimary();
    void highDensityScreens();
};

void TestChartScreens::coversEveryScreen()
{
    Fixture f;
    QScreen *primary = QGuiApplication::primaryScreen();
    TestScreen second(QRect(primary->geometry().right() + 1, 0, 1920, 1080));
    f.start(300);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));

    QCOMPARE(f.w.geometry(), primary->geometry());
    QCOMPARE(f.w.screenWindows().size(), size_t(1));
    QPointer<ChartScreenWindow> other = f.windowOn(second.screen());
    QVERIFY(other);
    QVERIFY(QTest::qWaitForWindowExposed(other));
    QVERIFY(other->isFullScreen());
    QCOMPARE(other->geometry(), second.screen()->geometry());
    QCOMPARE(other->screen(), second.screen());
    const Qt::WindowFlags flags = other->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);

    // One bar, on the primary screen; the other screen shows the chart only.
    QVERIFY(f.w.findChild<QLabel *>(QStringLiteral("labTim")));
    QVERIFY(other->findChildren<QWidget *>().isEmpty());

    // Each screen has the chart for its own size: 1920 x 1080 has a picture.
    const QImage chart = other->chart().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(chart.size(), QSize(1920, 1080));
    QCOMPARE(chart, LoadChartPicture(f.folder.path(), QSize(1920, 1080)));
    if (HasDataSet(f.folder))
        QCOMPARE(chart,
                 QImage(f.folder.file(QStringLiteral("img/qlm/1920.1080.gif"))).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(Grabbed(*other), chart);
    QCOMPARE(f.w.chartPixmap().size(), GetScreenSize(primary));

    // Ending the run closes both; the next run covers both again.
    f.asker.answers = {true};
    f.w.ConfirmExit();
    QVERIFY(!f.w.isVisible());
    QVERIFY(other.isNull() || !other->isVisible());
    QTRY_VERIFY(other.isNull());
    QVERIFY(f.w.screenWindows().empty());
    QVERIFY(f.w.chartPixmap().isNull());
    QCOMPARE(f.events, QStringList{"unloaded"});
    // Nothing large is kept between runs: not even the window's drawing
    // surface.
    QTRY_COMPARE(f.w.backingStore()->size(), QSize(1, 1));

    f.start(-1);
    QCOMPARE(f.w.screenWindows().size(), size_t(1));
    QVERIFY(f.windowOn(second.screen())->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QCOMPARE(Grabbed(f.w).pixel(primary->geometry().width() / 2, primary->geometry().height() / 2),
             f.w.chartPixmap().toImage().pixel(primary->geometry().width() / 2, primary->geometry().height() / 2));
    QTRY_COMPARE(f.w.backingStore()->size(), primary->geometry().size());
}

void TestChartScreens::inputOnOtherScreen_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("asks");

    QTest::newRow("left click") << "left click" << true;
    QTest::newRow("right click") << "right click" << false;
    QTest::newRow("space bar") << "space" << true;
    QTest::newRow("another key") << "A" << false;
    QTest::newRow("window manager's close") << "close" << true;
}

void TestChartScreens::inputOnOtherScreen()
{
    QFETCH(QString, input);
    QFETCH(bool, asks);

    Fixture f;
    TestScreen second(QRect(QGuiApplication::primaryScreen()->geometry().right() + 1, 0, 1024, 768));
    f.start(300);
    f.ticks(10);
    ChartScreenWindow *other = f.windowOn(second.screen());
    QVERIFY(other);
    QVERIFY(QTest::qWaitForWindowExposed(other));

    const auto give = [&] {
        if (input == "left click")
            QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(500, 400));
        else if (input == "right click")
            QTest::mouseClick(other, Qt::RightButton, {}, QPoint(500, 400));
        else if (input == "space")
            QTest::keyClick(other, Qt::Key_Space);
        else if (input == "A")
            QTest::keyClick(other, Qt::Key_A);
        else
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                other->windowHandle());
    };

    // Cancel: the run goes on from the same second, on both screens.
    f.asker.answers = {false};
    give();
    if (asks) {
        QTRY_COMPARE(f.asker.asked, 1);
        // The question is asked over the chart where the user asked.
        QCOMPARE(f.asker.parent.data(), other);
    } else {
        QTest::qWait(20);
        QCOMPARE(f.asker.asked, 0);
    }
    QVERIFY(f.w.isOpen());
    QVERIFY(other->isVisible());
    QCOMPARE(f.state.ChartSeconds, 290);
    QVERIFY(f.w.findChild<QTimer *>(QStringLiteral("Tim"))->isActive());

    if (asks) {
        // OK: the run ends and every window with it.
        QPointer<ChartScreenWindow> gone = other;
        f.asker.answers = {true};
        give();
        QTRY_VERIFY(!f.w.isOpen());
        QVERIFY(!f.w.isVisible());
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(f.events, QStringList{"unloaded"});
    }
}

void TestChartScreens::pointerOverOtherScreen()
{
    Fixture f;
    TestScreen second(QRect(QGuiApplication::primaryScreen()->geometry().right() + 1, 0, 1024, 768));
    f.start(-1);
    ChartScreenWindow *other = f.windowOn(second.screen());
    QVERIFY(QTest::qWaitForWindowExposed(other));
    QTest::mouseMove(other, QPoint(300, 300));

    f.ticks(13);
    QVERIFY(!f.barShown());
    // The pointer hides on every screen.
    QCOMPARE(f.w.cursor().shape(), Qt::BlankCursor);
    QCOMPARE(other->cursor().shape(), Qt::BlankCursor);

    // A move reported where the pointer already is, is not the user's.
    QMouseEvent still(QEvent::MouseMove, QPointF(300, 300), other->mapToGlobal(QPointF(300, 300)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(other, &still);
    QVERIFY(!f.barShown());
    QCOMPARE(f.w.run().tipCounter(), 13);

    // Movement over the other screen's chart is movement over the chart.
    QTest::mouseMove(other, QPoint(310, 305));
    QVERIFY(f.barShown());
    QCOMPARE(f.w.run().tipCounter(), 0);
    QCOMPARE(f.w.run().idleCounter(), 0);
    QCOMPARE(f.w.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(other->cursor().shape(), Qt::ArrowCursor);
}

void TestChartScreens::screensComeAndGo()
{
    Fixture f;
    QScreen *primary = QGuiApplication::primaryScreen();
    f.start(300);
    QVERIFY(f.w.screenWindows().empty());
    // Seven ticks without movement hide the pointer, on a screen that comes
    // later too.
    f.ticks(7);

    // A screen plugged in during the run gets its chart at once.
    auto second = std::make_unique<TestScreen>(QRect(primary->geometry().right() + 1, 0, 1280, 720));
    QPointer<ChartScreenWindow> other = f.windowOn(second->screen());
    QVERIFY(other);
    QVERIFY(other->isVisible());
    QCOMPARE(other->geometry(), second->screen()->geometry());
    QCOMPARE(other->cursor().shape(), Qt::BlankCursor);
    QVERIFY(QTest::qWaitForWindowExposed(other));
    QCOMPARE(Grabbed(*other), LoadChartPicture(f.folder.path(), QSize(1280, 720)));
    f.ticks(3);

    // A screen whose size changes gets the chart for its new size: here one
    // without a picture of its own, drawn at its size.
    const QRect bigger(primary->geometry().right() + 1, 0, 1500, 1000);
    second->resize(bigger);
    QCOMPARE(other->geometry(), bigger);
    QCOMPARE(other->chart().size(), QSize(1500, 1000));
    QCOMPARE(other->chart().convertToFormat(QImage::Format_RGB32), DrawChart(QSize(1500, 1000)));
    f.ticks(3);

    // A screen unplugged takes its window with it; the run goes on.
    second->unplug();
    QVERIFY(f.w.screenWindows().empty());
    QTRY_VERIFY(other.isNull());
    QVERIFY(f.w.isOpen());
    QVERIFY(f.w.isVisible());
    QCOMPARE(f.w.geometry(), primary->geometry());
    f.ticks(4);
    QCOMPARE(f.state.ChartSeconds, 300 - 17);
    QVERIFY(f.events.isEmpty());

    f.asker.answers = {true};
    f.w.ConfirmExit();
    QCOMPARE(f.asker.asked, 1);
    QCOMPARE(f.events, QStringList{"unloaded"});
}

void TestChartScreens::barFollowsThePrimary()
{
    Fixture f;
    QScreen *first = QGuiApplication::primaryScreen();
    const QRect secondArea(first->geometry().right() + 1, 0, 1024, 768);
    TestScreen second(secondArea);
    f.start(300);
    f.ticks(3);
    auto *labtimnow = f.w.findChild<QLabel *>(QStringLiteral("labtimnow"));
    QCOMPARE(labtimnow->x(), first->geometry().width() - 69);

    // The other screen becomes the primary one: the bar goes there, and the
    // first screen gets a window of its own.
    second.makePrimary();
    QCOMPARE(QGuiApplication::primaryScreen(), second.screen());
    QVERIFY(f.w.isVisible());
    QVERIFY(f.w.isFullScreen());
    QCOMPARE(f.w.geometry(), secondArea);
    QCOMPARE(f.w.screen(), second.screen());
    QCOMPARE(labtimnow->x(), 1024 - 69);
    QCOMPARE(f.w.findChild<QPushButton *>(QStringLiteral("Comclose"))->x(), 1024 - 28);
    QCOMPARE(f.w.chartPixmap().size(), QSize(1024, 768));
    QCOMPARE(f.w.screenWindows().size(), size_t(1));
    QVERIFY(f.windowOn(first));
    QCOMPARE(f.windowOn(first)->geometry(), first->geometry());
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    const QImage painted = Grabbed(f.w);
    const QImage chart = LoadChartPicture(f.folder.path(), QSize(1024, 768));
    for (const QPoint p : {QPoint(512, 384), QPoint(3, 700), QPoint(1020, 100)})
        QCOMPARE(painted.pixel(p), chart.pixel(p));

    // The primary screen goes away: the bar comes back to the one left.
    QPointer<ChartScreenWindow> onFirst = f.windowOn(first);
    second.unplug();
    QCOMPARE(QGuiApplication::primaryScreen(), first);
    QVERIFY(f.w.isVisible());
    QCOMPARE(f.w.geometry(), first->geometry());
    QCOMPARE(labtimnow->x(), first->geometry().width() - 69);
    QVERIFY(f.w.screenWindows().empty());
    QTRY_VERIFY(onFirst.isNull());
    QCOMPARE(f.w.chartPixmap().size(), GetScreenSize(first));

    // Nothing of it ended the run or lost its time.
    QVERIFY(f.w.isOpen());
    f.ticks(2);
    QCOMPARE(f.state.ChartSeconds, 295);
    QCOMPARE(f.w.findChild<QLabel *>(QStringLiteral("labTim"))->text(), QStringLiteral("00:04:56"));
    QVERIFY(f.events.isEmpty());
}

// On a high-density screen the chart is drawn at the screen's device pixels
// and painted pixel for pixel, so its edges are as sharp as the screen.
void TestChartScreens::highDensityScreens()
{
    Fixture f;
    QScreen *first = QGuiApplication::primaryScreen();
    // 1000 x 700 units at twice the density: 2000 x 1400 pixels, a size
    // without a picture of its own.
    TestScreen dense(QRect(first->geometry().right() + 1, 0, 1000, 700), 2.0);
    f.start(300);
    ChartScreenWindow *other = f.windowOn(dense.screen());
    QVERIFY(other);
    QVERIFY(QTest::qWaitForWindowExposed(other));
    QCOMPARE(other->geometry().size(), QSize(1000, 700));
    const QImage drawn = DrawChart(QSize(2000, 1400));
    QCOMPARE(other->chart().size(), QSize(2000, 1400));
    const QImage painted = Grabbed(*other);
    QCOMPARE(painted.size(), QSize(2000, 1400));
    QCOMPARE(painted, drawn);

    // The same for the window with the bar, below the bar.
    dense.makePrimary();
    QCOMPARE(f.w.geometry().size(), QSize(1000, 700));
    QCOMPARE(f.w.chartPixmap().size(), QSize(2000, 1400));
    const QImage lead = Grabbed(f.w);
    QCOMPARE(lead.size(), QSize(2000, 1400));
    QCOMPARE(lead.copy(0, 60, 2000, 1340), drawn.copy(0, 60, 2000, 1340));
}

QTEST_MAIN(TestChartScreens)
#include "tst_chartscreens.moc"
