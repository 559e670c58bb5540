// The program asleep between the moments anything is due: what passed
// between two wakes (WakeGaps), the same rests at the same seconds whether
// the controller is ticked every second or woken only when it asks, how
// seldom it asks, and a machine that slept or a clock that was set.

#include "logic/history/historyrecorder.h"
#include "logic/remind/wakegaps.h"
#include "platform/clock.h"
#include "state/sqlhistorystore.h"
#include "support/comparesoon.h"
#include "support/controllerday.h"

#include <QTest>

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));
const QByteArray OneHour = "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";
const QByteArray ThreeHours = "[basec]\r\ndelay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";
const QByteArray Every20 = ThreeHours + "micromin=20\r\n";

QDateTime At(int h, int m, int s = 0)
{
    return Start.addSecs(h * 3600 + m * 60 + s);
}

// Passes what the controller tells on to a history made after it.
struct ToHistory final : RunHistory
{
    RunHistory *to = nullptr;
    void programStarted() override {}
    void chartStarted(HistoryRun::Mode mode, const QDateTime &start) override { to->chartStarted(mode, start); }
    void chartEnded(HistoryRun::End end) override { to->chartEnded(end); }
    void microRest(bool taken) override { to->microRest(taken); }
    void restDeferredByCall() override { to->restDeferredByCall(); }
    void heartbeat() override
    {
        if (to)
            to->heartbeat();
    }
    std::optional<qint64> heartbeatDueMs() const override { return to ? to->heartbeatDueMs() : std::nullopt; }
    void programEnded() override { to->programEnded(); }
};

// Woken only when due, the program is told of the lock and of a clock set or
// a resume, as on this program's desktops, unless `told` is off.
struct Day : ControllerDay
{
    Day(const QByteArray &config, bool sparse, RunHistory *history = nullptr, bool told = true)
        : ControllerDay(config, Start, {true, nullptr, history, sparse && told})
    {
        this->sparse = sparse;
    }
};

// What happens from one moment to another.
enum class Event {
    Working,
    Away,         // no key, no mouse
    FullScreen,   // a film, the mouse untouched
    DoNotDisturb,
    Call,         // the microphone open
    Locked,
    Pause,        // half an hour, chosen at the first moment
    Snooze,       // the pop-up's 稍后提醒 at the first moment
    ChartRun,     // a countdown run from the first moment to the second
    Advanced,     // the program not run, both clocks moving on
    Suspended,    // the machine asleep: the wall clock moves, the monotonic count not
    ClockSetBack, // the wall clock set back by the span
};

void Begin(Day &day, Event e, int seconds)
{
    switch (e) {
    case Event::Working:
        break;
    case Event::Away:
        day.typing = false;
        break;
    case Event::FullScreen:
        day.typing = false;
        day.activity.fullScreen = true;
        break;
    case Event::DoNotDisturb:
        day.activity.dnd = true;
        break;
    case Event::Call:
        day.activity.calls.set(CallReasons{true, false, false});
        break;
    case Event::Locked:
        day.setLocked(true);
        break;
    case Event::Pause:
        day.controller->PauseReminders(RemindPause::HalfHour);
        break;
    case Event::Snooze:
        day.controller->PopupSnooze();
        break;
    case Event::ChartRun:
        day.controller->StartChart(true);
        day.clock.advance(seconds);
        day.state.ChartShowing = false;
        day.controller->ChartClosed();
        day.controller->HideToTray();
        break;
    case Event::Advanced:
        day.clock.advance(seconds);
        break;
    case Event::Suspended:
        day.jumpClock(seconds);
        break;
    case Event::ClockSetBack:
        day.jumpClock(-seconds);
        break;
    }
}

void End(Day &day, Event e)
{
    // The first key pressed, at this very moment.
    if (day.sparse && !day.typing) {
        day.activity.input();
        day.note();
    }
    day.typing = true;
    day.activity.fullScreen = false;
    day.activity.dnd = false;
    day.setLocked(false);
    if (e == Event::Call)
        day.activity.calls.set(CallReasons{});
}

// The moments the rests came over a day with the event from `from` to
// `until` (seconds after the start), to 2:30 on the wall clock.
struct Seen
{
    QList<QDateTime> reminders;
    QList<QDateTime> prompts;
    QStringList tips; // the tray tip at each minute while something happens
    int wakes = 0;
    int wakesMeanwhile = 0; // from `from` to `until`
    int idleAsked = 0;
};

// tells: the desktop tells of the user's return (the X server's idle alarm);
// tellsIdle: and when the idle time reaches the break length.
Seen Run(const QByteArray &config, bool sparse, Event e, int from, int until, bool tells = false,
         bool tellsIdle = false)
{
    Day day(config, sparse);
    day.activity.tellsReturn = tells;
    day.activity.tellsIdle = tellsIdle;
    Seen seen;
    day.until(Start.addSecs(from));
    const int wakesBefore = day.wakes;
    Begin(day, e, until - from);
    const bool instant = e == Event::ChartRun || e == Event::Advanced || e == Event::Suspended ||
                         e == Event::ClockSetBack;
    if (!instant) {
        for (QDateTime t = Start.addSecs(from + 60); t <= Start.addSecs(until); t = t.addSecs(60)) {
            day.until(t);
            seen.tips << day.windows.tip;
        }
    }
    seen.wakesMeanwhile = day.wakes - wakesBefore;
    End(day, e);
    day.until(e == Event::ClockSetBack ? At(1, 30) : At(2, 30));
    seen.reminders = day.reminders;
    seen.prompts = day.prompts;
    seen.wakes = day.wakes;
    seen.idleAsked = day.activity.idleAsked;
    return seen;
}

QString Moments(const QList<QDateTime> &woken, const QList<QDateTime> &ticked)
{
    const auto text = [](const QList<QDateTime> &list) {
        QStringList out;
        for (const QDateTime &t : list)
            out << t.time().toString();
        return out.join(' ');
    };
    return QStringLiteral("woken: %1; ticked: %2").arg(text(woken), text(ticked));
}

} // namespace

class TestWakes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Between two wakes: time run, and time asleep, by the wall clock and the
    // monotonic count.
    void gaps_data()
    {
        QTest::addColumn<qint64>("wallMs");      // the wall clock moved by
        QTest::addColumn<qint64>("monotonicMs"); // the monotonic count moved by
        QTest::addColumn<qint64>("expectedMs");  // the wake asked for, after the last; -1 none
        QTest::addColumn<qint64>("ran");
        QTest::addColumn<qint64>("asleep");
        QTest::newRow("a second") << 1000ll << 1000ll << 1000ll << 1ll << 0ll;
        QTest::newRow("an hour asleep in the tray, as asked") << 3600'000ll << 3600'000ll << 3600'000ll << 3600ll << 0ll;
        QTest::newRow("a little late") << 64'000ll << 64'000ll << 60'000ll << 64ll << 0ll;
        QTest::newRow("a part of a second waits") << 1700ll << 1700ll << 1700ll << 1ll << 0ll;
        QTest::newRow("a suspend of 20 minutes") << 1230'000ll << 30'000ll << 60'000ll << 30ll << 1200ll;
        QTest::newRow("the clock set forward 9800 s") << 9810'000ll << 10'000ll << 60'000ll << 10ll << 9800ll;
        QTest::newRow("the clock set back an hour") << -3590'000ll << 10'000ll << 60'000ll << 10ll << 0ll;
        QTest::newRow("a drift under two seconds") << 11'500ll << 10'000ll << 60'000ll << 10ll << 0ll;
        QTest::newRow("woken four minutes late") << 241'000ll << 241'000ll << 60'000ll << 1ll << 241ll;
        QTest::newRow("no wake asked for: not late") << 1200'000ll << 1200'000ll << -1ll << 1200ll << 0ll;
    }
    void gaps()
    {
        QFETCH(qint64, wallMs);
        QFETCH(qint64, monotonicMs);
        QFETCH(qint64, expectedMs);
        QFETCH(qint64, ran);
        QFETCH(qint64, asleep);
        WakeGaps gaps;
        const qint64 mono0 = 5000;
        gaps.restart(Start, mono0);
        if (expectedMs >= 0)
            gaps.expect(mono0 + expectedMs);
        QCOMPARE(gaps.wake(Start.addMSecs(wallMs), mono0 + monotonicMs), (WakeGaps::Gap{ran, asleep}));
        // What was counted is the whole seconds run, the rest kept; the next
        // second is one second, however the one before was.
        gaps.expect(std::nullopt);
        const qint64 restMs = ran == 1 && asleep > 0 ? 0 : monotonicMs - ran * 1000;
        QCOMPARE(gaps.countedUntilMs(), mono0 + monotonicMs - restMs);
        QCOMPARE(gaps.wake(Start.addMSecs(wallMs + 1000), mono0 + monotonicMs + 1000),
                 (WakeGaps::Gap{(restMs + 1000) / 1000, 0}));
    }

    // Every situation gives the same rests at the same seconds, and the same
    // tray tips, whether the controller is ticked every second or woken
    // only at the moments it asks for.
    void sameMomentsWhenWokenOnlyWhenDue_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("until");
        // Seconds the woken program may differ. A suspend: it wakes on the
        // resume, the heartbeat came a second later. The program not run
        // while both clocks moved on: what ran since the last wake before is
        // not known, and counts as time away; a heartbeat lost one second
        // of it, a wake up to a minute.
        QTest::addColumn<int>("slack");
        auto row = [](const QByteArray &name, const QByteArray &config, Event e, int from, int until) {
            const int slack = e == Event::Suspended ? 1 : e == Event::Advanced ? 60 : 0;
            QTest::newRow(name.constData()) << config << int(e) << from << until << slack;
        };
        for (const auto &which : {std::pair{"reminder", OneHour}, std::pair{"micro-rest", Every20}}) {
            const char *clock = which.first;
            const QByteArray &config = which.second;
            const auto name = [clock](const char *what) { return QByteArray(clock) + ", " + what; };
            row(name("working"), config, Event::Working, 0, 0);
            row(name("away six minutes"), config, Event::Away, 1800, 2160);
            row(name("away four minutes"), config, Event::Away, 1800, 2040);
            row(name("due while away"), config, Event::Away, 3510, 3720);
            row(name("film"), config, Event::FullScreen, 3300, 4800);
            row(name("do-not-disturb"), config, Event::DoNotDisturb, 3480, 3900);
            row(name("call"), config, Event::Call, 3000, 4500);
            row(name("locked"), config, Event::Locked, 1800, 2220);
            row(name("paused"), config, Event::Pause, 3000, 3000);
            row(name("chart run"), config, Event::ChartRun, 600, 900);
            row(name("not run four minutes"), config, Event::Advanced, 1800, 2040);
            row(name("not run 20 minutes"), config, Event::Advanced, 1800, 3000);
            row(name("suspended four minutes"), config, Event::Suspended, 1800, 2040);
            row(name("suspended 20 minutes"), config, Event::Suspended, 1800, 3000);
            row(name("clock set back an hour"), config, Event::ClockSetBack, 1800, 5400);
        }
        row("reminder, snoozed", OneHour, Event::Snooze, 3601, 3601);
    }
    void sameMomentsWhenWokenOnlyWhenDue()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, event);
        QFETCH(int, from);
        QFETCH(int, until);
        QFETCH(int, slack);
        const Seen ticked = Run(config, false, Event(event), from, until);
        const Seen woken = Run(config, true, Event(event), from, until);
        QVERIFY(!ticked.reminders.isEmpty() || !ticked.prompts.isEmpty());
        const auto same = [slack](const QList<QDateTime> &a, const QList<QDateTime> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (qAbs(a[i].secsTo(b[i])) > slack)
                    return false;
            return true;
        };
        QVERIFY2(same(woken.reminders, ticked.reminders), qPrintable(Moments(woken.reminders, ticked.reminders)));
        QVERIFY2(same(woken.prompts, ticked.prompts), qPrintable(Moments(woken.prompts, ticked.prompts)));
        QCOMPARE(woken.tips, ticked.tips);
    }

    // A desktop that tells of the user's return (as an X server's idle
    // alarm does): the user away is not asked after every second but about
    // once a minute, and the rests come as they would on a heartbeat, within
    // the second the return is told in.
    void returnToldByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("until");
        for (const auto &which : {std::pair{"reminder", OneHour}, std::pair{"micro-rest", Every20}}) {
            const char *clock = which.first;
            const QByteArray &config = which.second;
            const auto name = [clock](const char *what) { return QByteArray(clock) + ", " + what; };
            QTest::newRow(name("away six minutes").constData()) << config << int(Event::Away) << 1800 << 2160;
            QTest::newRow(name("away half an hour").constData()) << config << int(Event::Away) << 1800 << 3600;
            QTest::newRow(name("due while away").constData()) << config << int(Event::Away) << 3510 << 3720;
            QTest::newRow(name("locked").constData()) << config << int(Event::Locked) << 1800 << 2220;
        }
    }
    void returnToldByTheDesktop()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, event);
        QFETCH(int, from);
        QFETCH(int, until);
        const Seen ticked = Run(config, false, Event(event), from, until);
        const Seen told = Run(config, true, Event(event), from, until, true);
        QVERIFY(!ticked.reminders.isEmpty() || !ticked.prompts.isEmpty());
        const auto within = [](const QList<QDateTime> &a, const QList<QDateTime> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (qAbs(a[i].secsTo(b[i])) > 1)
                    return false;
            return true;
        };
        QVERIFY2(within(told.reminders, ticked.reminders), qPrintable(Moments(told.reminders, ticked.reminders)));
        QVERIFY2(within(told.prompts, ticked.prompts), qPrintable(Moments(told.prompts, ticked.prompts)));
        // About once a minute while away (twice while the tray tip names a
        // next reminder that moves on with the rest), and a few around a rest
        // falling due.
        const int minutes = (until - from) / 60;
        QVERIFY2(told.wakesMeanwhile <= 2 * minutes + 12,
                 qPrintable(QStringLiteral("%1 wakes in %2 minutes").arg(told.wakesMeanwhile).arg(minutes)));
    }

    // A desktop that tells when the idle time reaches the break length and
    // when the user is back (an X server's idle alarms): every situation
    // gives the same rests at the same seconds, and the same tray tips, as
    // the idle time asked at every second would; a rest that waited for the
    // user comes the moment their return is told, where the heartbeat saw
    // it a second later. The idle time is asked no more often than with the
    // return told alone.
    void idleAlarmsTold_data() { sameMomentsWhenWokenOnlyWhenDue_data(); }
    void idleAlarmsTold()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, event);
        QFETCH(int, from);
        QFETCH(int, until);
        QFETCH(int, slack);
        const Seen ticked = Run(config, false, Event(event), from, until);
        const Seen returnTold = Run(config, true, Event(event), from, until, true);
        const Seen told = Run(config, true, Event(event), from, until, true, true);
        const bool userBack = Event(event) == Event::Away || Event(event) == Event::Locked;
        // The program not run while the user typed on: told of every clock
        // jump, and with no alarm rung, it has no word of time away and
        // counts the stop as work, up to its whole length; the heartbeat saw
        // a late beat.
        if (Event(event) == Event::Advanced)
            slack = until - from;
        const auto same = [slack = slack + (userBack ? 1 : 0)](const QList<QDateTime> &a, const QList<QDateTime> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i)
                if (qAbs(a[i].secsTo(b[i])) > slack)
                    return false;
            return true;
        };
        QVERIFY2(same(told.reminders, ticked.reminders), qPrintable(Moments(told.reminders, ticked.reminders)));
        QVERIFY2(same(told.prompts, ticked.prompts), qPrintable(Moments(told.prompts, ticked.prompts)));
        QCOMPARE(told.tips, ticked.tips);
        QVERIFY2(told.idleAsked <= returnTold.idleAsked,
                 qPrintable(QStringLiteral("%1 asked, %2 without the idle alarm").arg(told.idleAsked).arg(returnTold.idleAsked)));
    }

    // At the keyboard with the idle alarm set, the idle time is asked only
    // at the start and as a rest falls due; the wakes are no more than
    // without it. The alarm goes with natural breaks turned off.
    void idleAlarmAtTheKeyboard_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("asked");       // at most, besides one for each prompt
        QTest::addColumn<int>("alarmsSet");   // exactly
        QTest::newRow("reminders only") << ThreeHours << 1 << 1;
        QTest::newRow("micro-rests every 20 minutes") << Every20 << 1 << 1;
        QTest::newRow("natural breaks off") << ThreeHours + "breakmin=0\r\n" << 0 << 0;
    }
    void idleAlarmAtTheKeyboard()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, asked);
        QFETCH(int, alarmsSet);
        Day day(config, true);
        day.activity.tellsReturn = true;
        day.activity.tellsIdle = true;
        day.until(At(2, 59));
        const int prompts = day.prompts.size();
        QVERIFY2(day.activity.idleAsked <= asked + prompts,
                 qPrintable(QStringLiteral("asked %1 times, %2 prompts").arg(day.activity.idleAsked).arg(prompts)));
        QCOMPARE(day.activity.idleAlarmsSet, alarmsSet);
        QVERIFY2(day.wakes <= 180 + prompts * 8, qPrintable(QStringLiteral("%1 wakes").arg(day.wakes)));
        QVERIFY(day.reminders.isEmpty());
    }

    // In the tray at the keyboard with nothing due, micro-rests on or off,
    // natural breaks on or off: where the desktop tells nothing of the lock
    // or the system of a clock set, the program wakes about once a minute to
    // look. Told of both, it wakes only as the tray ring moves on (twelve
    // steps an interval: every 15 minutes of a 3-hour one), and, where no
    // idle alarm tells of a break, as the idle time could first reach the
    // break's length (5 minutes).
    void wakesSeldom_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("idleAlarm");
        QTest::addColumn<int>("minutesApart"); // at least, on average, besides each prompt's few
        QTest::newRow("nothing told, reminders only") << ThreeHours << false << false << 1;
        QTest::newRow("nothing told, micro-rests every 20 minutes") << Every20 << false << false << 1;
        QTest::newRow("nothing told, natural breaks off") << ThreeHours + "breakmin=0\r\n" << false << false << 1;
        QTest::newRow("nothing told, a pause until tomorrow") << ThreeHours << false << false << 1;
        QTest::newRow("told, reminders only") << ThreeHours << true << true << 12;
        QTest::newRow("told, micro-rests every 20 minutes") << Every20 << true << true << 12;
        QTest::newRow("told, natural breaks off") << ThreeHours + "breakmin=0\r\n" << true << false << 12;
        QTest::newRow("told, a pause until tomorrow") << ThreeHours << true << true << 12;
        QTest::newRow("told, no idle alarm") << ThreeHours << true << false << 3;
    }
    void wakesSeldom()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, told);
        QFETCH(bool, idleAlarm);
        QFETCH(int, minutesApart);
        Day day(config, true, nullptr, told);
        day.activity.tellsReturn = idleAlarm;
        day.activity.tellsIdle = idleAlarm;
        if (QByteArray(QTest::currentDataTag()).endsWith("a pause until tomorrow"))
            day.controller->PauseReminders(RemindPause::UntilTomorrow);
        day.until(At(2, 59));
        // 179 minutes; every 20 minutes a prompt with its own few wakes (the
        // windows asked before it, its end, the tip).
        const int prompts = day.prompts.size();
        QVERIFY2(day.wakes <= 179 / minutesApart + 1 + prompts * 8,
                 qPrintable(QStringLiteral("%1 wakes, %2 prompts").arg(day.wakes).arg(prompts)));
        QVERIFY(day.reminders.isEmpty());
    }

    // Once the history is open, its run time is saved every ten minutes
    // while the program waits in the tray, woken for it: a program killed
    // then loses at most those minutes.
    void historySavedWhileAsleep()
    {
        SqlHistoryStore store(HistoryStore::InMemory());
        ToHistory history;
        Day day(ThreeHours + "breakmin=0\r\n", true, &history);
        HistoryRecorder recorder(store, day.clock, day.state);
        history.to = &recorder;
        recorder.programStarted();
        store.open();
        const auto saved = [&store] {
            qint64 ran = 0;
            for (const HistoryDay &d : store.days())
                ran += d.runSeconds;
            return ran;
        };
        for (int tens = 1; tens <= 3; ++tens) {
            day.until(At(0, 10 * tens, 1));
            QVERIFY2(saved() >= 600 * tens, qPrintable(QString::number(saved())));
        }
        QVERIFY2(day.wakes <= 3 + 3, qPrintable(QString::number(day.wakes)));
    }

    // A machine suspended, a clock set forward or back: the time away is a
    // natural break or no time at all, never run time, for the rests and
    // for the history alike.
    void sleepAndClockChanges_data()
    {
        QTest::addColumn<bool>("sparse");
        QTest::addColumn<qint64>("jump"); // the wall clock moves at 0:30 while no time runs
        QTest::addColumn<QDateTime>("reminder");
        QTest::addColumn<qint64>("runSeconds"); // the day's run time in the history at 1:45 of run
        QTest::addColumn<qint64>("lost");       // of which the history may lose this much
        for (bool sparse : {false, true}) {
            const char *mode = sparse ? "woken when due: " : "ticked: ";
            QTest::addRow("%ssuspended 20 minutes", mode) << sparse << 1200ll << At(1, 50, 1) << 6300ll << 0ll;
            QTest::addRow("%ssuspended 4 minutes", mode) << sparse << 240ll << At(1, 4) << 6300ll << 0ll;
            QTest::addRow("%sthe clock set forward 9800 s", mode)
                << sparse << 9800ll << At(0, 30).addSecs(9800 + 3601) << 6300ll << 0ll;
            // The history counts a clock set back as no time since its last
            // save.
            QTest::addRow("%sthe clock set back an hour", mode)
                << sparse << -3600ll << At(0, 0, 1) << 6300ll << HistoryRecorder::SaveEverySeconds;
        }
    }
    void sleepAndClockChanges()
    {
        QFETCH(bool, sparse);
        QFETCH(qint64, jump);
        QFETCH(QDateTime, reminder);
        QFETCH(qint64, runSeconds);
        QFETCH(qint64, lost);
        SqlHistoryStore store(HistoryStore::InMemory());
        ToHistory history;
        Day day(OneHour, sparse, &history);
        // The real history, on the day's clock, told what the controller tells.
        HistoryRecorder recorder(store, day.clock, day.state);
        history.to = &recorder;
        recorder.programStarted();
        store.open();
        day.until(At(0, 30));
        day.jumpClock(jump);
        day.until(At(1, 45).addSecs(jump));
        QVERIFY(!day.reminders.isEmpty());
        QCOMPARE_SOON(day.reminders.first(), reminder, 2);
        day.controller->Exit();
        qint64 ran = 0;
        for (const HistoryDay &d : store.days())
            ran += d.runSeconds;
        QVERIFY2(ran <= runSeconds && ran >= runSeconds - lost, qPrintable(QString::number(ran)));
        // The statistic of config.ini counts the run time.
        QCOMPARE(day.stored("runtime", "alltime").toLongLong(), runSeconds);
    }
};

QTEST_GUILESS_MAIN(TestWakes)
#include "tst_wakes.moc"
