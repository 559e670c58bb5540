#include "logic/remind/remindclock.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"

#include <QTest>

#include <limits>

namespace {
// Records what the clock asked of the main window.
class FakeTarget final : public ReminderTarget
{
public:
    bool shown = false;
    int forward = 0;
    int popups = 0;
    int feedReloads = 0;
    QStringList tips;

    bool mainWindowShown() override { return shown; }
    void bringMainWindowForward() override { ++forward; }
    void showReminderPopup() override { ++popups; }
    void setTrayTip(const QString &text) override { tips.append(text); }
    void reloadLocalFeed() override { ++feedReloads; }

    int reminders() const { return forward + popups; }
};

// One second per tick, as the timer does.
struct Rig
{
    AppState state;
    ManualClock clock{QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0))};
    FakeTarget target;
    RemindClock remind{state, clock, target};

    void tick()
    {
        clock.advance(1);
        remind.tick();
    }
    // Ticks until a reminder comes; the number of the tick it came on, or 0.
    int ticksToReminder(int limit)
    {
        const int before = target.reminders();
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (target.reminders() != before)
                return i;
        }
        return 0;
    }
};

QString Tip(const QString &hhmm)
{
    return QStringLiteral("Quellmor电脑版 - 下次提醒：") + hhmm;
}
} // namespace

class TestRemindClock : public QObject
{
    Q_OBJECT
private slots:
    void oneHourComesOnTick3601AndTipFollowsOneTickLate();
    void interval_data();
    void interval();
    void armAtStart_data();
    void armAtStart();
    void settingsDialogHoldsTheReminderBack();
    void attentionByMainWindowState_data();
    void attentionByMainWindowState();
    void defaultFeedReloadsAfterReminder_data();
    void defaultFeedReloadsAfterReminder();
    void tipText_data();
    void tipText();
    void countStopsAtItsTop();
};

void TestRemindClock::oneHourComesOnTick3601AndTipFollowsOneTickLate()
{
    Rig rig;
    rig.state.RemindHours = 1;
    ArmReminderAtStart(rig.state, rig.clock, false);
    QCOMPARE(rig.state.NextRemindTime, QStringLiteral("2026/12/13 10:00:00"));

    for (int i = 0; i < 3600; ++i)
        rig.tick();
    QCOMPARE(rig.target.reminders(), 0);
    QCOMPARE(rig.state.RemindElapsed, 3600);
    QCOMPARE(rig.target.tips.size(), 3600);
    QCOMPARE(rig.target.tips.last(), Tip(QStringLiteral("10:00")));

    rig.tick(); // 10:00:01
    QCOMPARE(rig.target.popups, 1);
    QCOMPARE(rig.state.RemindElapsed, 0);
    QCOMPARE(rig.state.NextRemindTime, QStringLiteral("2026/12/13 11:00:01"));
    // The tip of the reminder's own tick still names the old time.
    QCOMPARE(rig.target.tips.last(), Tip(QStringLiteral("10:00")));
    rig.tick();
    QCOMPARE(rig.target.tips.last(), Tip(QStringLiteral("11:00")));
    QCOMPARE(rig.target.tips.size(), 3602);

    // And again 3601 ticks after the reminder.
    QCOMPARE(rig.ticksToReminder(4000), 3600); // one tick was already counted
    QCOMPARE(rig.target.popups, 2);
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
    ArmReminderAtStart(rig.state, rig.clock, false);
    QCOMPARE(rig.ticksToReminder(20000), dueTick);
    const qint64 interval = qint64(dueTick - 1);
    QCOMPARE(rig.state.NextRemindTime, DateText::DateTimeText(rig.clock.now().addSecs(interval)));
}

void TestRemindClock::armAtStart_data()
{
    QTest::addColumn<qint32>("hours");
    QTest::addColumn<bool>("bySystem");
    QTest::addColumn<qint32>("elapsed");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("firstReminderTick");

    QTest::newRow("normal, 1 hour") << 1 << false << 0 << "2026/12/13 10:00:00" << 3601;
    QTest::newRow("normal, 3 hours") << 3 << false << 0 << "2026/12/13 12:00:00" << 10801;
    QTest::newRow("sys, 1 hour") << 1 << true << 0 << "2026/12/13 10:00:00" << 3601;
    QTest::newRow("sys, 5 hours") << 5 << true << 14400 << "2026/12/13 10:00:00" << 3601;
    // The largest interval the settings let through still fits 32 bits.
    QTest::newRow("sys, 596523 hours") << 596523 << true << 2147479200 << "2026/12/13 10:00:00" << 3601;
    QTest::newRow("sys, 0 hours") << 0 << true << 0 << "2026/12/13 10:00:00" << 3601;
}

void TestRemindClock::armAtStart()
{
    QFETCH(qint32, hours);
    QFETCH(bool, bySystem);
    QFETCH(qint32, elapsed);
    QFETCH(QString, next);
    QFETCH(int, firstReminderTick);

    Rig rig;
    rig.state.RemindHours = hours;
    rig.state.RemindElapsed = 777; // whatever was there before
    ArmReminderAtStart(rig.state, rig.clock, bySystem);
    QCOMPARE(rig.state.RemindElapsed, elapsed);
    QCOMPARE(rig.state.NextRemindTime, next);
    rig.tick();
    QCOMPARE(rig.target.tips.last(), Tip(next.right(8).left(5)));
    QCOMPARE(rig.ticksToReminder(20000) + 1, firstReminderTick);
}

void TestRemindClock::settingsDialogHoldsTheReminderBack()
{
    Rig rig;
    rig.state.RemindHours = 1;
    ArmReminderAtStart(rig.state, rig.clock, false);
    rig.state.ConfigOpen = true;
    for (int i = 0; i < 4000; ++i)
        rig.tick();
    QCOMPARE(rig.target.reminders(), 0);
    QCOMPARE(rig.state.RemindElapsed, 4000); // the count keeps rising
    QCOMPARE(rig.target.tips.size(), 4000);  // and so does the tip

    rig.state.ConfigOpen = false;
    rig.tick();
    QCOMPARE(rig.target.reminders(), 1);
    QCOMPARE(rig.state.RemindElapsed, 0);
}

void TestRemindClock::attentionByMainWindowState_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("popups");

    // Shown or minimized both count as on screen.
    QTest::newRow("main window on screen") << true << 1 << 0;
    QTest::newRow("main window in the tray") << false << 0 << 1;
}

void TestRemindClock::attentionByMainWindowState()
{
    QFETCH(bool, shown);
    QFETCH(int, forward);
    QFETCH(int, popups);
    Rig rig;
    rig.state.RemindHours = 1;
    rig.state.RemindElapsed = 3600;
    rig.target.shown = shown;
    rig.tick();
    QCOMPARE(rig.target.forward, forward);
    QCOMPARE(rig.target.popups, popups);
}

void TestRemindClock::defaultFeedReloadsAfterReminder_data()
{
    QTest::addColumn<QString>("advertTitle");
    QTest::addColumn<int>("reloads");

    QTest::newRow("default feed") << "defaultxml" << 1;
    QTest::newRow("other case") << "DefaultXml" << 0;
    QTest::newRow("downloaded feed") << "护眼软件推荐" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestRemindClock::defaultFeedReloadsAfterReminder()
{
    QFETCH(QString, advertTitle);
    QFETCH(int, reloads);
    Rig rig;
    rig.state.RemindHours = 1;
    ArmReminderAtStart(rig.state, rig.clock, false);
    rig.state.FeedItems[AdvertRow].title = advertTitle;
    for (int i = 0; i < 3600; ++i)
        rig.tick();
    QCOMPARE(rig.target.feedReloads, 0); // never on a plain tick
    rig.tick();
    QCOMPARE(rig.target.reminders(), 1);
    QCOMPARE(rig.target.feedReloads, reloads);
}

void TestRemindClock::tipText_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("tip");

    QTest::newRow("afternoon") << "2026/12/13 14:05:59" << Tip(QStringLiteral("14:05"));
    QTest::newRow("single digits") << "2027/1/2 3:04:00" << Tip(QStringLiteral("03:04"));
    QTest::newRow("midnight") << "2027/1/1 0:00:00" << Tip(QStringLiteral("00:00"));
    QTest::newRow("unreadable") << "soon" << QStringLiteral("Quellmor电脑版");
    QTest::newRow("empty") << "" << QStringLiteral("Quellmor电脑版");
}

void TestRemindClock::tipText()
{
    QFETCH(QString, next);
    QFETCH(QString, tip);
    QCOMPARE(RemindTipText(next), tip);
}

void TestRemindClock::countStopsAtItsTop()
{
    // An interval too large for the count: it must neither wrap nor fire.
    Rig rig;
    rig.state.RemindHours = std::numeric_limits<qint32>::max();
    rig.state.RemindElapsed = std::numeric_limits<qint32>::max() - 1;
    rig.tick();
    rig.tick();
    QCOMPARE(rig.state.RemindElapsed, std::numeric_limits<qint32>::max());
    QCOMPARE(rig.target.reminders(), 0);
}

QTEST_GUILESS_MAIN(TestRemindClock)
#include "tst_remindclock.moc"
