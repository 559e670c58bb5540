/*
 * Tests PopupClock, which places the pop-up, counts down its 1800 ticks and decides when it
 * closes, reading AutoHidePopup from the shared AppState on each tick. load gives the first
 * position; the first tick keeps it, and from the second tick on the pop-up settles 21 pixels
 * higher. CornerArea and PopupCorner are checked to keep the settled window inside the work area,
 * in the corner beside the taskbar. The auto-hide cases change the setting before, during and
 * after the countdown, showing that only the captions and closing follow it while the labels stay
 * as load decided.
 */
#include "logic/remind/popupclock.h"
#include "state/appstate.h"

#include <QTest>

namespace {
// Used both as a whole screen and as a work area with nothing reserved.
const QRect FullHd(0, 0, 1920, 1080);
}

class TestPopupClock : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void followsScreenSizeChange();
    void cornerAboveTheTaskbar_data();
    void cornerAboveTheTaskbar();
    void countdownCaptionsAndCloseOnTick1800();
    void autoHideOffNeverCloses();
    void autoHideSwitchedOffWhileOpen();
    void autoHideSwitchedOnWhileOpen();
    void autoHideOnAfterTheCountRanOut();
};

void TestPopupClock::placement_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("atLoad");
    QTest::addColumn<QPoint>("fromTick2");

    // 5 pixels from the right edge; 15 above the bottom edge at load, 36 later.
    QTest::newRow("1920x1080") << FullHd << QPoint(1658, 869) << QPoint(1658, 848);
    // The numbers imply x is the right edge minus 262, y at load the bottom minus 211 and the
    // settled y the bottom minus 232: 1024-262=762, 768-211=557, 768-232=536.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(762, 557) << QPoint(762, 536);
    // The same offsets count from the screen's origin: 1280+1600-262=2618 and 200+900-211=889.
    QTest::newRow("primary not at the origin") << QRect(1280, 200, 1600, 900) << QPoint(2618, 889) << QPoint(2618, 868);
}

void TestPopupClock::placement()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, atLoad);
    QFETCH(QPoint, fromTick2);

    AppState state;
    PopupClock clock(state);
    QCOMPARE(clock.load(screen), atLoad);
    // The first tick leaves it where it was loaded.
    QCOMPARE(clock.tick(screen).position, atLoad);
    // The settled place is 21 pixels above the load place and stays there on every later tick.
    QCOMPARE(clock.tick(screen).position, fromTick2);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(clock.tick(screen).position, fromTick2);
}

// The corner windows stand in the work area, in the corner beside the
// taskbar's notification area, never over the taskbar: at load and settled.
void TestPopupClock::cornerAboveTheTaskbar_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QString>("corner"); // where the settled pop-up stands
    QTest::newRow("nothing reserved: the design's place") << FullHd << "bottom-right";
    QTest::newRow("Windows 10 taskbar, 40 px") << QRect(0, 0, 1920, 1040) << "bottom-right";
    QTest::newRow("Windows 11 taskbar, 48 px") << QRect(0, 0, 1920, 1032) << "bottom-right";
    QTest::newRow("taskbar at the top") << QRect(0, 48, 1920, 1032) << "top-right";
    QTest::newRow("taskbar on the left") << QRect(62, 0, 1858, 1080) << "bottom-left";
    QTest::newRow("taskbar on the right") << QRect(0, 0, 1858, 1080) << "bottom-right";
    QTest::newRow("panels at the top and bottom") << QRect(0, 27, 1920, 1023) << "bottom-right";
}

void TestPopupClock::cornerAboveTheTaskbar()
{
    QFETCH(QRect, workArea);
    QFETCH(QString, corner);
    // The clock is given this area as its screen, so it places the pop-up relative to the area.
    const QRect area = CornerArea(FullHd, workArea, PopupClock::WindowSize);
    AppState state;
    PopupClock clock(state);
    const QRect atLoad(clock.load(area), PopupClock::WindowSize);
    clock.tick(area);
    const QRect settled(clock.tick(area).position, PopupClock::WindowSize);
    for (const QRect &at : {atLoad, settled})
        QVERIFY2(workArea.contains(at), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    // The settled window is exactly where PopupCorner puts it in the same area.
    QCOMPARE(QRect(PopupCorner(area, PopupClock::WindowSize), PopupClock::WindowSize), settled);
    if (workArea == FullHd)
        QCOMPARE(settled.topLeft(), QPoint(1658, 848));
    const QPoint middle = workArea.center();
    // Which side of the work area's centre the settled window's centre lies on tells the corner.
    QCOMPARE(settled.center().y() > middle.y(), corner.startsWith(QLatin1String("bottom")));
    QCOMPARE(settled.center().x() > middle.x(), corner.endsWith(QLatin1String("right")));
    // Near its corner: within 60 pixels of the work area's edges.
    QVERIFY(corner.startsWith(QLatin1String("bottom")) ? workArea.bottom() - settled.bottom() <= 60
                                                        : settled.top() - workArea.top() <= 60);
    QVERIFY(corner.endsWith(QLatin1String("right")) ? workArea.right() - settled.right() <= 60
                                                     : settled.left() - workArea.left() <= 60);
}

void TestPopupClock::followsScreenSizeChange()
{
    AppState state;
    PopupClock clock(state);
    clock.load(FullHd);
    const QRect smaller(0, 0, 1280, 1024);
    // A change before the first tick moves it sideways only.
    QCOMPARE(clock.tick(smaller).position, QPoint(1018, 869));
    for (int i = 0; i < 10; ++i)
        clock.tick(smaller);
    QCOMPARE(clock.tick(FullHd).position, QPoint(1658, 848));
    // On the smaller screen the settled y is 1024-232=792.
    QCOMPARE(clock.tick(smaller).position, QPoint(1018, 792));
}

void TestPopupClock::countdownCaptionsAndCloseOnTick1800()
{
    AppState state;
    state.AutoHidePopup = true;
    PopupClock clock(state);
    clock.load(FullHd);
    QVERIFY(clock.labelsVisible());
    QCOMPARE(clock.ticksLeft(), 1800);

    for (int t = 1; t <= 1800; ++t) {
        const PopupClock::Step step = clock.tick(FullHd);
        // Each second shown for ten ticks, 179 from the first tick down to 0.
        const int seconds = (1800 - t) / 10;
        QVERIFY2(step.caption.has_value(), qPrintable(QString::number(t)));
        QCOMPARE(*step.caption, QString::number(seconds));
        QCOMPARE(step.close, t == 1800);
    }
    QCOMPARE(clock.ticksLeft(), 0);
}

void TestPopupClock::autoHideOffNeverCloses()
{
    AppState state;
    state.AutoHidePopup = false;
    PopupClock clock(state);
    clock.load(FullHd);
    QVERIFY(!clock.labelsVisible());
    for (int t = 1; t <= 2500; ++t) {
        const PopupClock::Step step = clock.tick(FullHd);
        QVERIFY(!step.caption);
        QVERIFY(!step.close);
        // Without auto-hide the pop-up still moves from its load place to its settled place after
        // the first tick.
        QCOMPARE(step.position, t == 1 ? QPoint(1658, 869) : QPoint(1658, 848));
    }
    // 1800-2500=-700: the count keeps running below zero.
    QCOMPARE(clock.ticksLeft(), -700);
}

void TestPopupClock::autoHideSwitchedOffWhileOpen()
{
    AppState state;
    state.AutoHidePopup = true;
    PopupClock clock(state);
    clock.load(FullHd);
    for (int t = 1; t <= 1000; ++t)
        clock.tick(FullHd);
    state.AutoHidePopup = false;
    for (int t = 1001; t <= 2000; ++t) {
        const PopupClock::Step step = clock.tick(FullHd);
        QVERIFY(!step.caption);
        QVERIFY(!step.close);
    }
    // The labels stay as the load left them.
    QVERIFY(clock.labelsVisible());
}

void TestPopupClock::autoHideSwitchedOnWhileOpen()
{
    AppState state;
    state.AutoHidePopup = false;
    PopupClock clock(state);
    clock.load(FullHd);
    for (int t = 1; t <= 100; ++t)
        QVERIFY(!clock.tick(FullHd).caption);
    state.AutoHidePopup = true;
    int closedOn = 0;
    for (int t = 101; t <= 1800; ++t) {
        const PopupClock::Step step = clock.tick(FullHd);
        QVERIFY(step.caption);
        if (t == 101)
            QCOMPARE(*step.caption, QStringLiteral("169"));
        if (step.close)
            closedOn = t;
    }
    QCOMPARE(closedOn, 1800);
    // The labels stay hidden because load saw auto-hide off.
    QVERIFY(!clock.labelsVisible()); // decided at load
}

void TestPopupClock::autoHideOnAfterTheCountRanOut()
{
    // Switched on only after the count went below zero: the caption shows the
    // count, rounded down, and the pop-up stays until the user closes it.
    AppState state;
    state.AutoHidePopup = false;
    PopupClock clock(state);
    clock.load(FullHd);
    for (int t = 1; t <= 1805; ++t)
        clock.tick(FullHd);
    state.AutoHidePopup = true;
    PopupClock::Step step = clock.tick(FullHd); // ticks left: -6
    // -6/10 rounded down gives -1, not 0.
    QCOMPARE(*step.caption, QStringLiteral("-1"));
    for (int t = 0; t < 3000; ++t) {
        step = clock.tick(FullHd);
        QVERIFY(!step.close);
    }
    QCOMPARE(*step.caption, QStringLiteral("-301")); // -3006 / 10, rounded down
}

QTEST_GUILESS_MAIN(TestPopupClock)
#include "tst_popupclock.moc"
