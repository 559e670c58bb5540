/*
 * Tests the micro-rest clock, which reads MicroMinutes from the shared AppState on every call, and
 * compares it with the reminder clock at the moment each falls due. The first case counts ten
 * minutes of Count ticks up to a Show, then checks that switching the clock off resets its count.
 * The table case runs either clock up to its due moment and checks that both answer each waiting
 * situation with the same Wait reason, or with Show at the keyboard. Pause and the open dialog
 * come from the state, the other situations from the observed situation.
 */
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "state/appstate.h"

#include <QTest>

#include <functional>

namespace {

// A fixed starting moment that both clocks count from.
const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));

// One of the two clocks, due after `interval` ticks, behind one tick call.
struct Clock
{
    // Ticks before the clock falls due: 600 for ten micro-rest minutes, 3600 for one reminder
    // hour.
    qint64 interval = 0;
    std::function<RemindDecision(const RemindSituation &)> tick;
};

} // namespace

// The micro-rest clock, and the situations at a due moment that the
// reminder clock and it answer alike.
class TestMicroRestClock : public QObject
{
    Q_OBJECT

private slots:
    void countsToItsDue()
    {
        AppState state;
        MicroRestClock clock(state);
        // A fresh AppState has the micro-rest off, so there is no due time.
        QCOMPARE(clock.secondsToDue(), MicroRestClock::Off);
        state.MicroMinutes = 10;
        // 10 minutes gives 600 seconds; the clock picks up the change without being rebuilt.
        QCOMPARE(clock.secondsToDue(), qint64(600));
        RemindSituation seen;
        seen.now = Start;
        // Exactly 600 Count ticks bring secondsToDue to zero, and the next tick shows.
        for (int i = 0; i < 600; ++i)
            QCOMPARE(clock.tick(seen).action, RemindAction::Count);
        QCOMPARE(clock.secondsToDue(), qint64(0));
        QCOMPARE(clock.tick(seen).action, RemindAction::Show);
        // Turned off with a count running: it starts from zero.
        state.MicroMinutes = 0;
        // With MicroMinutes at 0 the tick counts nothing and elapsed goes back to zero.
        QCOMPARE(clock.tick(seen).action, RemindAction::Count);
        QCOMPARE(clock.elapsed(), 0);
    }

    void dueInEachSituation_data()
    {
        QTest::addColumn<bool>("micro"); // the micro-rest clock, else the reminder's
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("reason");
        const struct
        {
            const char *name;
            RemindAction action;
            WaitReason reason;
        } rows[] = {
            {"at the keyboard", RemindAction::Show, WaitReason::None},
            {"paused", RemindAction::Wait, WaitReason::Paused},
            {"settings open", RemindAction::Wait, WaitReason::SettingsOpen},
            {"in a call", RemindAction::Wait, WaitReason::InCall},
            {"full screen", RemindAction::Wait, WaitReason::FullScreen},
            {"do not disturb", RemindAction::Wait, WaitReason::DoNotDisturb},
        };
        // Six situations for each of the two clocks give twelve rows.
        for (bool micro : {false, true}) {
            for (const auto &row : rows)
                QTest::addRow("%s, %s", micro ? "micro-rest" : "reminder", row.name)
                    << micro << QString::fromLatin1(row.name) << int(row.action) << int(row.reason);
        }
    }
    void dueInEachSituation()
    {
        QFETCH(bool, micro);
        QFETCH(QString, situation);
        AppState state;
        state.RemindHours = 1;
        state.MicroMinutes = 10;
        RemindClock reminder(state);
        MicroRestClock microRest(state);
        // The reminder clock is armed at Start before it is ticked; the micro-rest clock needs no
        // arming.
        reminder.armAtStart(Start, false);
        Clock clock = micro ? Clock{600, [&](const RemindSituation &s) { return microRest.tick(s); }}
                            : Clock{3600, [&](const RemindSituation &s) { return reminder.tick(s); }};
        RemindSituation seen;
        seen.now = Start;
        seen.idleSeconds = 0;
        seen.fullScreen = false;
        seen.doNotDisturb = false;
        // Each tick is one second later, and all interval of them must only count, so the next
        // tick is the first one due.
        for (qint64 i = 0; i < clock.interval; ++i) {
            seen.now = seen.now.addSecs(1);
            QCOMPARE(clock.tick(seen).action, RemindAction::Count);
        }
        seen.now = seen.now.addSecs(1);
        // The pause and the open dialog are read from the state.
        if (situation == QLatin1String("paused"))
            state.PausedUntil = seen.now.addSecs(600);
        else if (situation == QLatin1String("settings open"))
            state.ConfigOpen = true;
        else if (situation == QLatin1String("in a call"))
            seen.inCall = true;
        else if (situation == QLatin1String("full screen"))
            seen.fullScreen = true;
        else if (situation == QLatin1String("do not disturb"))
            seen.doNotDisturb = true;
        const RemindDecision decision = clock.tick(seen);
        QTEST(int(decision.action), "action");
        QTEST(int(decision.reason), "reason");
    }
};

QTEST_GUILESS_MAIN(TestMicroRestClock)
#include "tst_microrestclock.moc"
