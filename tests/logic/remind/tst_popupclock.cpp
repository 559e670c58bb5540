#include "logic/remind/popupclock.h"
#include "state/appstate.h"

#include <QTest>

namespace {
const QRect FullHd(0, 0, 1920, 1080);
}

class TestPopupClock : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void followsScreenSizeChange();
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
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QPoint(762, 557) << QPoint(762, 536);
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
    QCOMPARE(clock.tick(screen).position, fromTick2);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(clock.tick(screen).position, fromTick2);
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
        QCOMPARE(step.position, t == 1 ? QPoint(1658, 869) : QPoint(1658, 848));
    }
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
    QCOMPARE(*step.caption, QStringLiteral("-1"));
    for (int t = 0; t < 3000; ++t) {
        step = clock.tick(FullHd);
        QVERIFY(!step.close);
    }
    QCOMPARE(*step.caption, QStringLiteral("-301")); // -3006 / 10, rounded down
}

QTEST_GUILESS_MAIN(TestPopupClock)
#include "tst_popupclock.moc"
