#include "logic/remind/remindclock.h"
#include "state/appstate.h"

#include <QTest>

#include <limits>

namespace {

const QDateTime Start(QDate(2026, 12, 13), QTime(9, 0, 0));

// One second per tick, as the heartbeat does; nothing known of the user.
struct Rig
{
    AppState state;
    QDateTime now = Start;
    RemindClock remind{state};
    int reminders = 0;

    RemindDecision tick()
    {
        now = now.addSecs(1);
        RemindSituation seen;
        seen.now = now;
        const RemindDecision d = remind.tick(seen);
        if (d.action == RemindAction::Show)
            ++reminders;
        return d;
    }
    // Ticks until a reminder comes; the number of the tick it came on, or 0.
    int ticksToReminder(int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            if (tick().action == RemindAction::Show)
                return i;
        }
        return 0;
    }
};

} // namespace

class TestRemindClock : public QObject
{
    Q_OBJECT
private slots:
    void oneHourComesOnTick3601();
    void interval_data();
    void interval();
    void armAtStart_data();
    void armAtStart();
    void settingsDialogHoldsTheReminderBack();
    void snoozeAndIntervalChange();
    void intervalChange_data();
    void intervalChange();
    void countStopsAtItsTop();
};

void TestRemindClock::oneHourComesOnTick3601()
{
    Rig rig;
    rig.state.RemindHours = 1;
    rig.remind.armAtStart(Start, false);
    QCOMPARE(rig.remind.next(), QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    for (int i = 0; i < 3600; ++i)
        QCOMPARE(rig.tick().action, RemindAction::Count);
    QCOMPARE(rig.remind.elapsed(), 3600);
    QCOMPARE(rig.remind.secondsToDue(), 0);

    QCOMPARE(rig.tick().action, RemindAction::Show); // 10:00:01
    // Started over at once.
    QCOMPARE(rig.remind.elapsed(), 0);
    QCOMPARE(rig.remind.next(), QDateTime(QDate(2026, 12, 13), QTime(11, 0, 1)));
    // And again 3601 ticks after the reminder.
    QCOMPARE(rig.ticksToReminder(4000), 3601);
}

void TestRemindClock::interval_data()
{
    QTest::addColumn<qint32>("hours");
    QTest::addColumn<int>("dueTick");

    QTest::newRow("2 hours") << 2 << 7201;
    QTest::newRow("5 hours") << 5 << 18001;
    // Hand-edited intervals of 0 or less count as one hour, not every tick.
    QTest::newRow("0 hours") << 0 << 3601;
    QTest::newRow("-3 hours") << -3 << 3601;
    QTest::newRow("lowest int") << std::numeric_limits<qint32>::min() << 3601;
}

void TestRemindClock::interval()
{
    QFETCH(qint32, hours);
    QFETCH(int, dueTick);
    Rig rig;
    rig.state.RemindHours = hours;
    rig.remind.armAtStart(Start, false);
    QCOMPARE(rig.ticksToReminder(20000), dueTick);
    QCOMPARE(rig.remind.next(), rig.now.addSecs(dueTick - 1));
}

void TestRemindClock::armAtStart_data()
{
    QTest::addColumn<qint32>("hours");
    QTest::addColumn<bool>("bySystem");
    QTest::addColumn<qint32>("elapsed");
    QTest::addColumn<QTime>("next");
    QTest::addColumn<int>("firstReminderTick");

    QTest::newRow("normal, 1 hour") << 1 << false << 0 << QTime(10, 0) << 3601;
    QTest::newRow("normal, 3 hours") << 3 << false << 0 << QTime(12, 0) << 10801;
    QTest::newRow("sys, 1 hour") << 1 << true << 0 << QTime(10, 0) << 3601;
    QTest::newRow("sys, 5 hours") << 5 << true << 14400 << QTime(10, 0) << 3601;
    // The largest interval the settings let through still fits 32 bits.
    QTest::newRow("sys, 596523 hours") << 596523 << true << 2147479200 << QTime(10, 0) << 3601;
    QTest::newRow("sys, 0 hours") << 0 << true << 0 << QTime(10, 0) << 3601;
}

void TestRemindClock::armAtStart()
{
    QFETCH(qint32, hours);
    QFETCH(bool, bySystem);
    QFETCH(qint32, elapsed);
    QFETCH(QTime, next);
    QFETCH(int, firstReminderTick);

    Rig rig;
    rig.state.RemindHours = hours;
    rig.remind.snooze(Start); // whatever was there before
    rig.remind.armAtStart(Start, bySystem);
    QCOMPARE(rig.remind.elapsed(), elapsed);
    QCOMPARE(rig.remind.next(), QDateTime(Start.date(), next));
    QCOMPARE(rig.ticksToReminder(20000), firstReminderTick);
}

void TestRemindClock::settingsDialogHoldsTheReminderBack()
{
    Rig rig;
    rig.state.RemindHours = 1;
    rig.remind.armAtStart(Start, false);
    rig.state.ConfigOpen = true;
    for (int i = 0; i < 4000; ++i)
        rig.tick();
    QCOMPARE(rig.reminders, 0);
    QCOMPARE(rig.remind.elapsed(), 4000); // the count keeps rising
    QCOMPARE(rig.tick(), (RemindDecision{RemindAction::Wait, WaitReason::SettingsOpen}));

    rig.state.ConfigOpen = false;
    QCOMPARE(rig.tick().action, RemindAction::Show);
    QCOMPARE(rig.remind.elapsed(), 0);
}

void TestRemindClock::snoozeAndIntervalChange()
{
    Rig rig;
    rig.state.RemindHours = 2;
    rig.remind.armAtStart(Start, false);
    for (int i = 0; i < 1800; ++i)
        rig.tick();
    // Another interval: the half hour counted keeps counting under it, and
    // the count itself is left as it is.
    rig.remind.intervalChanged(1, rig.now);
    QCOMPARE(rig.remind.next(), rig.now.addSecs(1800));
    QCOMPARE(rig.remind.elapsed(), 1800);
    // The same interval changes nothing.
    rig.remind.intervalChanged(2, rig.now.addSecs(5));
    QCOMPARE(rig.remind.next(), rig.now.addSecs(1800));

    // Snoozed: again in ten minutes, whatever the interval.
    rig.remind.snooze(rig.now);
    QCOMPARE(rig.remind.next(), rig.now.addSecs(RemindClock::SnoozeSeconds));
    QCOMPARE(rig.ticksToReminder(4000), int(RemindClock::SnoozeSeconds) + 1);
}

void TestRemindClock::intervalChange_data()
{
    QTest::addColumn<int>("storedHours");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("nextIn"); // seconds from now

    // 90 minutes counted under 2 hours; 1 hour chosen: due 30 minutes ago.
    QTest::newRow("2 to 1 after 90 minutes") << 2 << 5400 << 1 << -1800;
    QTest::newRow("1 to 5 after 100 s") << 1 << 100 << 5 << 17900;
    QTest::newRow("unchanged") << 2 << 5400 << 2 << 7200 - 5400;
    // A stored 9 shows as 5 in the dialog; saving 5 is a change.
    QTest::newRow("out of range stored") << 9 << 600 << 5 << 17400;
}

void TestRemindClock::intervalChange()
{
    QFETCH(int, storedHours);
    QFETCH(int, elapsed);
    QFETCH(int, chosen);
    QFETCH(int, nextIn);
    Rig rig;
    rig.state.RemindHours = storedHours;
    rig.remind.armAtStart(Start, false);
    for (int i = 0; i < elapsed; ++i)
        rig.tick();
    const QDateTime now = rig.now.addSecs(60); // a minute later, without a tick
    rig.remind.intervalChanged(chosen, now);
    QCOMPARE(rig.remind.elapsed(), elapsed);
    QCOMPARE(rig.remind.next(), chosen == storedHours ? rig.now.addSecs(nextIn) : now.addSecs(nextIn));
}

void TestRemindClock::countStopsAtItsTop()
{
    // An interval too large for the count: it must neither wrap nor fire.
    Rig rig;
    rig.state.RemindHours = std::numeric_limits<qint32>::max();
    rig.remind.armAtStart(Start, true); // the count starts near its top
    const qint32 top = std::numeric_limits<qint32>::max();
    while (rig.remind.elapsed() < top && rig.reminders == 0)
        rig.tick();
    rig.tick();
    QCOMPARE(rig.remind.elapsed(), top);
    QCOMPARE(rig.reminders, 0);
}

QTEST_GUILESS_MAIN(TestRemindClock)
#include "tst_remindclock.moc"
