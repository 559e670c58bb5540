#include "logic/remind/activitywatch.h"
#include "platform/clock.h"
#include "support/fakes.h"

#include <QTest>

namespace {

const RemindRules Rules{300, true, true};

// A watch over a fake desktop whose idle time follows a manual clock.
struct Rig
{
    Rig()
    {
        activity.followClock(&clock);
        activity.input();
    }
    // One heartbeat, secondsToDue before the reminder.
    RemindSituation tick(qint64 secondsToDue = 3000, const RemindRules &rules = Rules)
    {
        clock.advance(1);
        if (typing)
            activity.input();
        RemindSituation s;
        watch.observe(clock.now(), secondsToDue, rules, s);
        return s;
    }

    ManualClock clock;
    FakeActivity activity;
    UserActivity desk = activity.activity();
    ActivityWatch watch{&desk};
    bool typing = true;
};

} // namespace

class TestActivityWatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // At the keyboard with no reminder near: the idle time (with the lock) at
    // most once a minute, the windows never.
    void atWorkAsksOnceAMinute()
    {
        Rig rig;
        for (int i = 0; i < 3600; ++i)
            rig.tick();
        QVERIFY2(rig.activity.idleAsked >= 60 && rig.activity.idleAsked <= 61,
                 qPrintable(QString::number(rig.activity.idleAsked)));
        QCOMPARE(rig.activity.lockAsked, rig.activity.idleAsked);
        QCOMPARE(rig.activity.fullScreenAsked, 0);
        QCOMPARE(rig.activity.dndAsked, 0);
    }

    // Read no more often than needed, the idle time is still seen as it
    // reaches the break length, on that very heartbeat.
    void breakLengthSeenWhenReached()
    {
        Rig rig;
        for (int i = 0; i < 97; ++i) // somewhere inside a minute
            rig.tick();
        rig.typing = false;
        const QDateTime left = rig.clock.now();
        RemindSituation s;
        do {
            s = rig.tick();
        } while (!(s.idleSeconds && *s.idleSeconds >= 300) && left.secsTo(rig.clock.now()) < 1000);
        QCOMPARE(left.secsTo(rig.clock.now()), 300);
        // And the full-screen window is asked on that heartbeat.
        QCOMPARE(rig.activity.fullScreenAsked, 1);
        QVERIFY(rig.activity.idleAsked < 20);
    }

    // Away: every second, to see the user come back at once; the full-screen
    // window every ten seconds.
    void awayAsksEverySecond()
    {
        Rig rig;
        rig.typing = false;
        for (int i = 0; i < 300; ++i)
            rig.tick();
        const int idleBefore = rig.activity.idleAsked;
        const int fullBefore = rig.activity.fullScreenAsked;
        for (int i = 0; i < 60; ++i)
            rig.tick();
        QCOMPARE(rig.activity.idleAsked - idleBefore, 60);
        QCOMPARE(rig.activity.fullScreenAsked - fullBefore, 6);
        rig.typing = true;
        QCOMPARE(rig.tick().idleSeconds, std::optional<qint64>(0));
    }

    // The windows from three seconds before the reminder falls due, every
    // two seconds while it waits; never again once it has come.
    void windowsAskedNearDue()
    {
        Rig rig;
        QList<qint64> askedAt;
        for (qint64 toDue = 10; toDue >= -6; --toDue) {
            const int before = rig.activity.dndAsked;
            rig.tick(toDue);
            if (rig.activity.dndAsked != before)
                askedAt << toDue;
        }
        QCOMPARE(askedAt, (QList<qint64>{3, 1, -1, -3, -5}));
        QCOMPARE(rig.activity.fullScreenAsked, rig.activity.dndAsked);
        const int after = rig.activity.dndAsked;
        for (int i = 0; i < 100; ++i)
            rig.tick(3600 - i);
        QCOMPARE(rig.activity.dndAsked, after);
    }

    // While a reminder is due, the idle time every second: it waits for a
    // user who is away, and comes the moment they are back.
    void dueReadsIdleEverySecond()
    {
        Rig rig;
        const int before = rig.activity.idleAsked;
        for (int i = 0; i < 30; ++i)
            rig.tick(-i);
        QCOMPARE(rig.activity.idleAsked - before, 30);
    }

    void breaksOffAsksNothingOfTheIdleTime()
    {
        Rig rig;
        rig.typing = false;
        const RemindRules off{0, true, true};
        for (int i = 0; i < 1000; ++i) {
            const RemindSituation s = rig.tick(3000, off);
            QVERIFY(!s.idleSeconds);
            QCOMPARE(s.absentSeconds, 0);
        }
        QCOMPARE(rig.activity.idleAsked, 0);
        QCOMPARE(rig.activity.lockAsked, 0);
    }

    // Time the machine slept (as WakeGaps measures it) is absence, with a
    // desktop to ask or none, and only on the wake that follows it.
    void sleepIsAbsence_data()
    {
        QTest::addColumn<qint64>("asleep");
        QTest::newRow("none") << 0ll;
        QTest::newRow("a few seconds") << 2ll;
        QTest::newRow("20 minutes") << 1200ll;
    }
    void sleepIsAbsence()
    {
        QFETCH(qint64, asleep);
        for (bool desktop : {true, false}) {
            Rig rig;
            ActivityWatch watch(desktop ? &rig.desk : nullptr);
            RemindSituation s;
            watch.observe(rig.clock.now(), 3000, Rules, s);
            rig.clock.advance(1);
            watch.observe(rig.clock.now(), 3000, Rules, s, asleep);
            QCOMPARE(s.absentSeconds, asleep);
            rig.clock.advance(1);
            watch.observe(rig.clock.now(), 3000, Rules, s);
            QCOMPARE(s.absentSeconds, 0); // awake again
        }
    }

    // A lock counts from the heartbeat it was first seen on; seen, it is
    // watched every second.
    void lockedCountsFromFirstSeen()
    {
        Rig rig;
        rig.typing = false; // nobody types on a locked screen
        rig.activity.locked = true;
        RemindSituation s;
        int ticks = 0;
        do {
            s = rig.tick();
            ++ticks;
        } while (s.absentSeconds == 0 && ticks < 100);
        QVERIFY2(ticks <= 62, qPrintable(QString::number(ticks))); // seen within the minute
        QCOMPARE(s.absentSeconds, 1);
        for (int i = 0; i < 120; ++i)
            s = rig.tick();
        QCOMPARE(s.absentSeconds, 121);
        rig.activity.locked = false;
        QCOMPARE(rig.tick().absentSeconds, 0);
    }

    // A lock is believed until input on the "locked" screen contradicts it
    // for a minute: then it is not believed again while the program runs.
    // A bump of the mouse on a real lock, or the input that unlocks it,
    // changes nothing.
    void lockContradictedByInput_data()
    {
        QTest::addColumn<QList<int>>("inputs");   // seconds into the locked spell with input
        QTest::addColumn<int>("unlockAt");        // seconds into it the lock ends (0: never)
        QTest::addColumn<bool>("disbelieved");
        QList<int> everySecond;
        for (int t = 1; t <= 180; ++t)
            everySecond << t;
        QTest::newRow("claimed while the user types") << everySecond << 0 << true;
        QTest::newRow("two inputs a minute apart") << QList<int>{30, 95} << 0 << true;
        QTest::newRow("one bump of the mouse") << QList<int>{30} << 0 << false;
        QTest::newRow("two inputs within the minute") << QList<int>{30, 80} << 0 << false;
        QTest::newRow("input that unlocks") << QList<int>{100, 102, 104} << 105 << false;
    }
    void lockContradictedByInput()
    {
        QFETCH(QList<int>, inputs);
        QFETCH(int, unlockAt);
        QFETCH(bool, disbelieved);
        for (const bool tellsReturn : {false, true}) {
            Rig rig;
            rig.activity.tellsReturn = tellsReturn;
            rig.typing = false;
            rig.tick();
            rig.activity.locked = true;
            // The lock first seen within a minute, and from then on.
            RemindSituation s;
            for (int i = 0; i < 61 && s.absentSeconds == 0; ++i)
                s = rig.tick();
            QVERIFY(s.absentSeconds > 0);
            for (int t = 1; t <= 200; ++t) {
                if (unlockAt && t == unlockAt)
                    rig.activity.locked = false;
                if (inputs.contains(t))
                    rig.activity.input();
                s = rig.tick();
            }
            QCOMPARE(rig.watch.lockDisbelieved(), disbelieved);
            if (disbelieved || unlockAt)
                QVERIFY2(s.absentSeconds < 200, qPrintable(QString::number(s.absentSeconds)));
            else
                QVERIFY2(s.absentSeconds >= 200, qPrintable(QString::number(s.absentSeconds)));
            // Disbelieved, it stays so when the desktop says "locked" again.
            rig.activity.locked = true;
            for (int t = 0; t < 180; ++t)
                s = rig.tick();
            QCOMPARE(s.absentSeconds >= 100, !disbelieved);
        }
    }

    // The desktop's alarm rang at the break length, but the program woke for
    // it only after the user was back (a busy machine): the break counts
    // all the same, once.
    void breakToldLateStillCounts()
    {
        Rig rig;
        rig.activity.tellsIdle = true;
        rig.activity.tellsLock = true;
        rig.tick();
        rig.typing = false;
        rig.clock.advance(Rules.breakSeconds);
        QVERIFY(rig.activity.ringIdleAlarm());
        rig.activity.input(); // back before the wake
        rig.clock.advance(1);
        RemindSituation s;
        rig.watch.observe(rig.clock.now(), 3000, Rules, s);
        QCOMPARE(s.absentSeconds, Rules.breakSeconds);
        QCOMPARE(s.idleSeconds, std::optional<qint64>(1));
        QCOMPARE(rig.tick().absentSeconds, 0);
    }

    // A desktop that tells of the lock and of the idle time reaching the
    // break length: at the keyboard nothing is asked after the first look,
    // and no read is due; the lock is seen on the wake its news causes and
    // counts from there, its end likewise.
    void lockToldAsksNothingAtTheKeyboard()
    {
        Rig rig;
        rig.activity.tellsIdle = true;
        rig.activity.tellsLock = true;
        rig.tick();
        QVERIFY(rig.watch.lockTold());
        for (int i = 0; i < 3600; ++i)
            rig.tick();
        QCOMPARE(rig.activity.idleAsked, 1);
        QCOMPARE(rig.activity.lockAsked, 1);
        QVERIFY(!rig.watch.nextRead(rig.clock.now(), false, Rules).isValid());

        rig.clock.advance(1);
        rig.activity.setLocked(true); // the news wakes the program now
        RemindSituation s;
        rig.watch.observe(rig.clock.now(), 3000, Rules, s);
        QCOMPARE(s.absentSeconds, 0);
        QCOMPARE(rig.activity.lockAsked, 2);
        for (int i = 0; i < 30; ++i)
            s = rig.tick();
        QCOMPARE(s.absentSeconds, 30);
        rig.clock.advance(1);
        rig.activity.setLocked(false);
        rig.watch.observe(rig.clock.now(), 3000, Rules, s);
        QCOMPARE(s.absentSeconds, 0);
    }

    // A desktop that tells when the idle time reaches the break length: the
    // alarm follows the length the user chose and goes with natural breaks
    // off; the lock is still asked once a minute, the idle time only as the
    // alarm rings, and the break is seen on that very heartbeat.
    void idleAlarmFollowsTheBreakLength()
    {
        Rig rig;
        rig.activity.tellsIdle = true;
        rig.tick();
        QCOMPARE(rig.activity.idleAlarmAt(), rig.clock.now().addSecs(300));
        const RemindRules shorter{120, true, true};
        rig.tick(3000, shorter);
        QCOMPARE(rig.activity.idleAlarmAt(), rig.clock.now().addSecs(120));
        QCOMPARE(rig.activity.idleAlarmsSet, 2);
        rig.tick(3000, RemindRules{0, true, true});
        QVERIFY(!rig.activity.idleAlarmAt());

        const int idleBefore = rig.activity.idleAsked;
        const int lockBefore = rig.activity.lockAsked;
        for (int i = 0; i < 600; ++i)
            rig.tick(3000, shorter);
        QCOMPARE(rig.activity.idleAsked - idleBefore, 1); // as the alarm was set again
        QVERIFY2(rig.activity.lockAsked - lockBefore >= 10 && rig.activity.lockAsked - lockBefore <= 11,
                 qPrintable(QString::number(rig.activity.lockAsked - lockBefore)));

        rig.typing = false;
        const QDateTime left = rig.clock.now();
        while (!rig.activity.ringIdleAlarm() && left.secsTo(rig.clock.now()) < 1000) {
            const RemindSituation s = rig.tick(3000, shorter);
            QVERIFY(s.idleSeconds && *s.idleSeconds < 120);
        }
        QCOMPARE(left.secsTo(rig.clock.now()), 120);
        // The ring wakes the program at once.
        RemindSituation s;
        rig.watch.observe(rig.clock.now(), 3000, shorter, s);
        QCOMPARE(s.idleSeconds, std::optional<qint64>(120));
        QCOMPARE(rig.activity.fullScreenAsked, 1);
        QVERIFY(!rig.activity.idleAlarmAt());
    }

    // Calls are asked only where a decision may wait for one, so what
    // watches them is not even made before: never while the user works far
    // from a rest, from CallReadLead before one falls due, and on the
    // heartbeat the idle time reaches the break length, which a call
    // (listening, no key pressed) keeps from counting as a rest.
    void callsAskedOnlyNearADecision()
    {
        // A rig in a call that counts how often the call watching is asked.
        const auto inCall = [](Rig &rig, int &made) {
            rig.desk.calls = [&rig, &made] {
                ++made;
                return &rig.activity.calls;
            };
            rig.activity.calls.set(CallReasons{true, false, false});
        };
        Rig rig;
        int made = 0;
        inCall(rig, made);
        for (int i = 0; i < 3600; ++i)
            rig.tick();
        QCOMPARE(made, 0);
        QVERIFY(!rig.tick(ActivityWatch::CallReadLead + 1).inCall);
        QCOMPARE(made, 0);
        QVERIFY(rig.tick(ActivityWatch::CallReadLead).inCall);
        QCOMPARE(made, 1);

        Rig away;
        int madeAway = 0;
        inCall(away, madeAway);
        away.typing = false;
        RemindSituation s;
        do {
            QCOMPARE(madeAway, 0);
            s = away.tick();
        } while (!(s.idleSeconds && *s.idleSeconds >= 300));
        QCOMPARE(madeAway, 1);
        QVERIFY(s.inCall);
    }

    // Watching that has just started may not know yet: an idle time past the
    // break length waits a few seconds for its answer, asked every second,
    // before it counts; a call told meanwhile keeps it from being a rest.
    void firstCallAnswerAwaited_data()
    {
        QTest::addColumn<int>("answerAfter"); // seconds; -1: never
        QTest::addColumn<bool>("inCall");
        QTest::newRow("a call, told at once") << 0 << true;
        QTest::newRow("a call, told after 2 s") << 2 << true;
        QTest::newRow("no call, told after 2 s") << 2 << false;
        QTest::newRow("never told") << -1 << false;
    }
    void firstCallAnswerAwaited()
    {
        QFETCH(int, answerAfter);
        QFETCH(bool, inCall);
        Rig rig;
        rig.typing = false;
        rig.activity.calls.set(answerAfter == 0 ? std::optional<CallReasons>(CallReasons{inCall, false, false})
                                                : std::nullopt);
        RemindSituation s;
        for (int i = 0; i < 299; ++i) // idle 299 s
            rig.tick();
        for (int waited = 0; waited < 10; ++waited) {
            if (waited == answerAfter && answerAfter > 0)
                rig.activity.calls.set(CallReasons{inCall, false, false});
            s = rig.tick();
            const bool told = answerAfter >= 0 && waited >= answerAfter;
            if (told || waited >= ActivityWatch::CallAnswerGrace) {
                // Known, or waited long enough: the idle time as it is.
                QCOMPARE(s.idleSeconds, std::optional<qint64>(300 + waited));
                QCOMPARE(s.inCall, told && inCall);
            } else {
                // Held just below the break length, asked again in a second.
                QCOMPARE(s.idleSeconds, std::optional<qint64>(299));
                QCOMPARE(rig.watch.nextRead(rig.clock.now(), false, Rules), rig.clock.now().addSecs(1));
            }
        }
    }

    // Back before the first answer came, as the desktop tells: the time away
    // counts as a rest, as where calls cannot be told.
    void backBeforeTheFirstCallAnswer()
    {
        Rig rig;
        rig.activity.tellsReturn = true;
        rig.typing = false;
        rig.activity.calls.set(std::nullopt);
        RemindSituation s;
        for (int i = 0; i < 301; ++i)
            s = rig.tick();
        QCOMPARE(s.idleSeconds, std::optional<qint64>(299)); // held, a second after the break length
        QVERIFY(rig.watch.returnWatched());
        rig.activity.input();
        s = rig.tick();
        QVERIFY2(s.idleSeconds && *s.idleSeconds >= 300, qPrintable(QString::number(s.idleSeconds.value_or(-1))));
    }

    // Cannot tell: nothing counts, and it is asked again a minute later.
    void unknownAskedAgainAMinuteLater()
    {
        Rig rig;
        rig.typing = false;
        rig.activity.idle = std::nullopt;
        rig.activity.locked = std::nullopt;
        rig.activity.followClock(nullptr);
        for (int i = 0; i < 600; ++i) {
            const RemindSituation s = rig.tick();
            QVERIFY(!s.idleSeconds);
            QCOMPARE(s.absentSeconds, 0);
        }
        QCOMPARE(rig.activity.idleAsked, 10);
    }
};

QTEST_GUILESS_MAIN(TestActivityWatch)
#include "tst_activitywatch.moc"
