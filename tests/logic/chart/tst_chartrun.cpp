/*
 * Drives ChartRun tick by tick against an AppState whose ChartSeconds holds either the seconds
 * left of a countdown or a negative count that grows while running by hand. Each tick steps
 * ChartSeconds one second toward its end, so tests set ChartSeconds before ticking and read it
 * back afterwards. Tips, feed refreshes and the end follow fixed timelines. The bar, the pointer
 * and the clock colon follow counters that carry over between runs and that mouseMoved restarts.
 */
#include "logic/chart/chartrun.h"
#include "state/appstate.h"

#include <QTest>

#include <limits>
#include <vector>

namespace {

const QDateTime Nine(QDate(2026, 12, 13), QTime(9, 0, 0));

// Runs a chart run of the given start value for up to `ticks` seconds (or
// until it ends) and returns what every second showed, index 0 being tick 1.
std::vector<ChartTick> Follow(AppState &state, ChartRun &run, qint32 start, int ticks)
{
    // Tick reads and steps this shared value. The run's own counters are left as they are, so a
    // second Follow on the same run continues them.
    state.ChartSeconds = start;
    std::vector<ChartTick> shown;
    for (int i = 0; i < ticks; ++i) {
        shown.push_back(run.tick(Nine));
        // Stops after the end tick, so a start of 300 yields 300 entries even when ticks is
        // larger.
        if (shown.back().end)
            break;
    }
    return shown;
}

// Gives 1-based tick numbers, matching the rows' tick column.
QList<int> TicksWhere(const std::vector<ChartTick> &shown, bool (*pred)(const ChartTick &))
{
    QList<int> ticks;
    for (size_t i = 0; i < shown.size(); ++i)
        if (pred(shown[i]))
            ticks << int(i + 1);
    return ticks;
}

} // namespace

class TestChartRun : public QObject
{
    Q_OBJECT

private slots:
    void countdownTimeline_data();
    void countdownTimeline();
    void countdownFeedAndEnd();
    void manualTimeline_data();
    void manualTimeline();
    void shortCountdowns_data();
    void shortCountdowns();
    void clockColonBlinks();
    void barCycleWithoutMovement();
    void movementRestartsBarPeriod();
    void pointerHidesAfterSevenIdleTicks();
    void countersCarryOverBetweenRuns();
    void endNeedsNoQuestion_data();
    void endNeedsNoQuestion();
    void countdownSeconds_data();
    void countdownSeconds();
};

// Run time is shown before the step: tick 1 of 300 shows 00:05:00 and leaves 299. NoTipChange
// appears on the first ten ticks and on the ticks leaving exactly 200 and 100. Otherwise the tip
// is 0 from 289 left, 1 below 200 and 2 below 100.
void TestChartRun::countdownTimeline_data()
{
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("runTime");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("tip");

    const int keep = ChartTick::NoTipChange;
    QTest::newRow("tick 1") << 1 << "00:05:00" << 299 << keep;
    QTest::newRow("tick 10, last of the opening tip") << 10 << "00:04:51" << 290 << keep;
    QTest::newRow("tick 11, tip 0") << 11 << "00:04:50" << 289 << 0;
    QTest::newRow("tick 20") << 20 << "00:04:41" << 280 << 0;
    QTest::newRow("tick 99") << 99 << "00:03:22" << 201 << 0;
    QTest::newRow("tick 100, no change") << 100 << "00:03:21" << 200 << keep;
    QTest::newRow("tick 101, tip 1") << 101 << "00:03:20" << 199 << 1;
    QTest::newRow("tick 199") << 199 << "00:01:42" << 101 << 1;
    QTest::newRow("tick 200, no change") << 200 << "00:01:41" << 100 << keep;
    QTest::newRow("tick 201, tip 2") << 201 << "00:01:40" << 99 << 2;
    QTest::newRow("tick 300, the last") << 300 << "00:00:01" << 0 << 2;
}

void TestChartRun::countdownTimeline()
{
    QFETCH(int, tick);
    QFETCH(QString, runTime);
    QFETCH(int, left);
    QFETCH(int, tip);

    AppState state;
    ChartRun run(state);
    const auto shown = Follow(state, run, 300, tick);
    QCOMPARE(int(shown.size()), tick);
    QCOMPARE(shown.back().runTime, runTime);
    QCOMPARE(state.ChartSeconds, left);
    QCOMPARE(shown.back().tip, tip);
}

// The feed refresh comes only on tick 20, with 280 seconds left, and the end only on tick 300.
void TestChartRun::countdownFeedAndEnd()
{
    AppState state;
    ChartRun run(state);
    const auto shown = Follow(state, run, 300, 1000);

    QCOMPARE(int(shown.size()), 300);
    QCOMPARE(TicksWhere(shown, [](const ChartTick &t) { return t.refreshFeed; }), QList<int>{20});
    QCOMPARE(TicksWhere(shown, [](const ChartTick &t) { return t.end; }), QList<int>{300});
    QVERIFY(run.atEnd());
}

// From -1 the count goes up: tick n shows n seconds and leaves -(n+1). The feed refresh falls on
// tick 19, and the run ends on tick 32766, leaving -32767, which shows as 09:06:06.
void TestChartRun::manualTimeline_data()
{
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("runTime");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("feed");
    QTest::addColumn<bool>("end");

    QTest::newRow("tick 1") << 1 << "00:00:01" << -2 << false << false;
    QTest::newRow("tick 19, feed") << 19 << "00:00:19" << -20 << true << false;
    QTest::newRow("tick 20") << 20 << "00:00:20" << -21 << false << false;
    QTest::newRow("tick 3600") << 3600 << "01:00:00" << -3601 << false << false;
    QTest::newRow("tick 32765") << 32765 << "09:06:05" << -32766 << false << false;
    QTest::newRow("tick 32766, the last") << 32766 << "09:06:06" << -32767 << false << true;
}

void TestChartRun::manualTimeline()
{
    QFETCH(int, tick);
    QFETCH(QString, runTime);
    QFETCH(int, left);
    QFETCH(bool, feed);
    QFETCH(bool, end);

    AppState state;
    ChartRun run(state);
    const auto shown = Follow(state, run, -1, tick);
    QCOMPARE(int(shown.size()), tick);
    const ChartTick &t = shown.back();
    QCOMPARE(t.runTime, runTime);
    QCOMPARE(state.ChartSeconds, left);
    QCOMPARE(t.tip, 2);
    QCOMPARE(t.refreshFeed, feed);
    QCOMPARE(t.end, end);
}

// A 3-minute run starts with 179 left, already below 200, so its first tip is 1. A 4-minute run
// starts with 239 and gives tip 0.
void TestChartRun::shortCountdowns_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("firstTip");

    QTest::newRow("3 minutes") << 3 << 1;
    QTest::newRow("4 minutes") << 4 << 0;
}

void TestChartRun::shortCountdowns()
{
    QFETCH(int, minutes);
    QFETCH(int, firstTip);

    AppState state;
    ChartRun run(state);
    const auto shown = Follow(state, run, CountdownSeconds(minutes), 100000);

    QCOMPARE(int(shown.size()), minutes * 60);
    QCOMPARE(shown.front().tip, firstTip);
    QCOMPARE(shown.back().runTime, QStringLiteral("00:00:01"));
    QVERIFY(shown.back().end);
    // Never 280 seconds before the end: no refresh of the feed.
    QVERIFY(TicksWhere(shown, [](const ChartTick &t) { return t.refreshFeed; }).isEmpty());
}

// The colon is shown when the ChartSeconds left after the tick is odd and replaced by a space when
// it is even, for negative counts too: 299 and -3 show it, 298 and -2 do not.
void TestChartRun::clockColonBlinks()
{
    AppState state;
    ChartRun run(state);
    const QDateTime t(QDate(2026, 12, 13), QTime(14, 7, 59));

    state.ChartSeconds = 300; // leaves 299: colon shown
    QCOMPARE(run.tick(t).clock, QStringLiteral("14:07"));
    QCOMPARE(run.tick(t).clock, QStringLiteral("14 07")); // 298
    state.ChartSeconds = -1;                              // leaves -2: even, also when negative
    QCOMPARE(run.tick(t).clock, QStringLiteral("14 07"));
    QCOMPARE(run.tick(t).clock, QStringLiteral("14:07")); // -3
}

void TestChartRun::barCycleWithoutMovement()
{
    AppState state;
    ChartRun run(state);
    const auto shown = Follow(state, run, -1, 200);

    // Shown for 12 ticks, hidden for 49, then again.
    for (int tick = 1; tick <= 200; ++tick) {
        // Position 1 to 61 in the cycle: tick 62 gives 61 % 61 + 1 = 1, so the bar is shown again.
        const int inCycle = (tick - 1) % 61 + 1;
        QVERIFY2(shown[tick - 1].barVisible == (inCycle <= 12), qPrintable(QString::number(tick)));
    }
}

// Movement sets the tip counter to 0 and restarts the 61-tick bar cycle: twelve shown ticks again,
// then hidden on the thirteenth.
void TestChartRun::movementRestartsBarPeriod()
{
    AppState state;
    // Set before construction because run.tick is called directly here, not through Follow.
    state.ChartSeconds = -1;
    ChartRun run(state);
    for (int i = 0; i < 30; ++i)
        run.tick(Nine);
    QVERIFY(!run.tick(Nine).barVisible); // tick 31

    run.mouseMoved();
    QCOMPARE(run.tipCounter(), 0);
    for (int i = 1; i <= 12; ++i)
        QVERIFY2(run.tick(Nine).barVisible, qPrintable(QString::number(i)));
    QVERIFY(!run.tick(Nine).barVisible);
}

void TestChartRun::pointerHidesAfterSevenIdleTicks()
{
    AppState state;
    ChartRun run(state);
    auto hidden = TicksWhere(Follow(state, run, -1, 30), [](const ChartTick &t) { return t.hidePointer; });
    QCOMPARE(hidden, (QList<int>{7, 14, 21, 28}));

    // A movement just before tick 33 puts the next hiding 7 ticks later.
    AppState other;
    other.ChartSeconds = -1;
    ChartRun moved(other);
    QList<int> ticks;
    // Movement before tick 33 restarts the idle count, so 35 passes without hiding and 39 is the
    // seventh idle tick.
    for (int tick = 1; tick <= 45; ++tick) {
        if (tick == 33)
            moved.mouseMoved();
        if (moved.tick(Nine).hidePointer)
            ticks << tick;
    }
    QCOMPARE(ticks, (QList<int>{7, 14, 21, 28, 39}));
}

// The 3-second run ends after 3 of its 10 ticks, leaving both counters at 3. In the next run,
// index 3 is the 7th tick overall and hides the pointer; indexes 8 and 9 are bar ticks 12 and 13.
void TestChartRun::countersCarryOverBetweenRuns()
{
    AppState state;
    ChartRun run(state);
    Follow(state, run, 3, 10); // a run of 3 s
    QCOMPARE(run.idleCounter(), 3);
    QCOMPARE(run.tipCounter(), 3);

    const auto next = Follow(state, run, 300, 20);
    QVERIFY(next[3].hidePointer); // the 7th tick over both runs
    QVERIFY(next[8].barVisible);  // the 12th
    QVERIFY(!next[9].barVisible); // the 13th
}

// atEnd reads ChartSeconds alone, right after construction: 0 ends a countdown and -32767 ends a
// run by hand, while -32766 still runs.
void TestChartRun::endNeedsNoQuestion_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("atEnd");

    QTest::newRow("countdown over") << 0 << true;
    QTest::newRow("manual limit") << -32767 << true;
    QTest::newRow("countdown going on") << 120 << false;
    QTest::newRow("manual going on") << -1 << false;
    QTest::newRow("one second short of the limit") << -32766 << false;
}

void TestChartRun::endNeedsNoQuestion()
{
    QFETCH(int, seconds);
    QFETCH(bool, atEnd);

    AppState state;
    state.ChartSeconds = seconds;
    QCOMPARE(ChartRun(state).atEnd(), atEnd);
}

// Minutes below 1 count as 1, and the result is capped at 32760, which 546 minutes reach exactly;
// 547 minutes and INT_MAX minutes both give 32760.
void TestChartRun::countdownSeconds_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");

    QTest::newRow("3") << 3 << 180;
    QTest::newRow("5") << 5 << 300;
    QTest::newRow("15") << 15 << 900;
    QTest::newRow("0 is taken as 1") << 0 << 60;
    QTest::newRow("negative") << -20 << 60;
    QTest::newRow("546, the largest that fits") << 546 << 32760;
    QTest::newRow("547") << 547 << 32760;
    QTest::newRow("would overflow 32 bits") << std::numeric_limits<qint32>::max() << 32760;
}

void TestChartRun::countdownSeconds()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QCOMPARE(CountdownSeconds(minutes), seconds);
}

QTEST_GUILESS_MAIN(TestChartRun)
#include "tst_chartrun.moc"
