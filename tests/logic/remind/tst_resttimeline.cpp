// Reminders and micro-rests over a working day, through the program
// controller with fake windows and a fake desktop, one heartbeat a second on
// a manual clock. One table of situations (the user away, a film in full
// screen, do-not-disturb, a call, a locked session, the tray's pause, a chart
// run, a sleeping machine) holds for both clocks: when each rest comes, and
// what the tray says while one waits. The cases that belong to one clock
// only follow the table.

#include "logic/chart/chartrun.h"
#include "logic/history/runhistory.h"
#include "logic/program/programcontroller.h"
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/comparesoon.h"
#include "support/controllerday.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include <QTest>

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));
// A reminder every hour, no micro-rests.
const QByteArray OneHour = "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";
// A micro-rest every 20 minutes, the reminder every three hours.
const QByteArray Basec = "[basec]\r\ndelay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";
const QByteArray Every20 = Basec + "micromin=20\r\n";

// Start plus h:mm(:ss).
QDateTime At(int h, int m, int s = 0)
{
    return Start.addSecs(h * 3600 + m * 60 + s);
}
int Secs(int h, int m, int s = 0)
{
    return h * 3600 + m * 60 + s;
}

// What the controller tells the history, as a log.
class RecordingHistory final : public RunHistory
{
public:
    QStringList log;
    void programStarted() override {}
    void chartStarted(HistoryRun::Mode, const QDateTime &) override { log << "chartStarted"; }
    void chartEnded(HistoryRun::End) override { log << "chartEnded"; }
    void microRest(bool taken) override { log << (taken ? "micro taken" : "micro skipped"); }
    void restDeferredByCall() override { log << "deferred by a call"; }
    void heartbeat() override {}
    void programEnded() override {}
};

// The history's log, made before the controller that tells it.
struct HistoryLog
{
    RecordingHistory history;
};

struct Day : HistoryLog, ControllerDay
{
    // shared: a program folder of an earlier start, kept as it was left.
    explicit Day(const QByteArray &config = OneHour, bool desktop = true, TestFolder *shared = nullptr,
                 const QDateTime &startAt = Start)
        : ControllerDay(config, startAt, {desktop, shared, &history})
    {}
};

enum class Rest { Reminder, MicroRest };

// What happens between two moments of the day.
enum class Situation {
    Working,      // at the keyboard all along
    Away,         // no key, no mouse
    FullScreen,   // a film in full screen, the mouse untouched
    DoNotDisturb, // the desktop's do-not-disturb
    Call,         // the microphone open, keys pressed now and then
    Locked,       // the session locked, nobody at the keyboard
    LockedAtWork, // said to be locked (a stuck screen saver) while the user works on
    Pause,        // the tray's "half an hour" chosen at the start
    ChartRun,     // a countdown chart run, no heartbeat while it shows
    Asleep,       // the machine suspended: the clock jumps, no heartbeat
};

void Begin(Day &day, Situation s, int seconds)
{
    switch (s) {
    case Situation::Working:
        break;
    case Situation::Away:
        day.typing = false;
        break;
    case Situation::FullScreen:
        day.typing = false;
        day.activity.fullScreen = true;
        break;
    case Situation::DoNotDisturb:
        day.activity.dnd = true;
        break;
    case Situation::Call:
        day.activity.calls.set(CallReasons{true, false, false});
        break;
    case Situation::Locked:
        day.typing = false;
        day.activity.locked = true;
        break;
    case Situation::LockedAtWork:
        day.activity.locked = true;
        break;
    case Situation::Pause:
        day.controller->PauseReminders(RemindPause::HalfHour);
        break;
    case Situation::ChartRun:
        day.controller->StartChart(true);
        QVERIFY(!day.windows.heartbeat);
        day.clock.advance(seconds);
        day.state.ChartShowing = false; // the run ends
        day.controller->ChartClosed();
        day.controller->HideToTray();
        break;
    case Situation::Asleep:
        day.clock.advance(seconds);
        break;
    }
}

void End(Day &day, Situation s)
{
    switch (s) {
    case Situation::Away:
    case Situation::FullScreen:
        day.typing = true;
        day.activity.fullScreen = false;
        break;
    case Situation::DoNotDisturb:
        day.activity.dnd = false;
        break;
    case Situation::Call:
        day.activity.calls.set(CallReasons{});
        break;
    case Situation::Locked:
        day.typing = true;
        day.activity.locked = false;
        break;
    case Situation::LockedAtWork:
        day.activity.locked = false;
        break;
    default:
        break;
    }
}

} // namespace

class TestRestTimeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each situation from one moment to another, and the moment the rest
    // then comes (within `late` seconds: the heartbeats the program takes to
    // notice); `tip` is what the tray says at `tipAt` while the rest waits.
    void situations_data()
    {
        QTest::addColumn<int>("rest");
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("from");  // seconds after the start
        QTest::addColumn<int>("until"); // likewise
        QTest::addColumn<QDateTime>("comes");
        QTest::addColumn<int>("late");
        QTest::addColumn<int>("tipAt");
        QTest::addColumn<QString>("tip");
        const int R = int(Rest::Reminder);
        const int M = int(Rest::MicroRest);
        auto row = [](const char *name, int rest, Situation s, int from, int until, const QDateTime &comes, int late,
                      int tipAt = 0, const QString &tip = {}) {
            QTest::newRow(name) << rest << int(s) << from << until << comes << late << tipAt << tip;
        };
        // At the keyboard: every hour on the 3601st heartbeat; the first
        // micro-rest after 20 minutes of work.
        row("reminder, working", R, Situation::Working, 0, 0, At(1, 0, 1), 0);
        row("micro-rest, working", M, Situation::Working, 0, 0, At(0, 20, 1), 0);
        // Six minutes away is a rest: the count starts again on return.
        row("reminder, away six minutes", R, Situation::Away, Secs(0, 30), Secs(0, 36), At(1, 36), 2);
        row("micro-rest, away six minutes", M, Situation::Away, Secs(0, 10), Secs(0, 16), At(0, 36), 2);
        // Four minutes away is no rest: the count goes on.
        row("reminder, away four minutes", R, Situation::Away, Secs(0, 30), Secs(0, 34), At(1, 0, 1), 0);
        row("micro-rest, away four minutes", M, Situation::Away, Secs(0, 10), Secs(0, 14), At(0, 20, 1), 0);
        // Due while the user is away a short while: it waits for the return.
        row("reminder, due while away", R, Situation::Away, Secs(0, 58, 30), Secs(1, 2), At(1, 2), 2, Secs(1, 1),
            QStringLiteral("Quellmor电脑版 - 等你回来再提醒"));
        // A film in full screen without a touch of the mouse: not a rest, and
        // the rest waits for its end.
        row("reminder, film", R, Situation::FullScreen, Secs(0, 55), Secs(1, 20), At(1, 20), 3, Secs(1, 10),
            QStringLiteral("Quellmor电脑版 - 全屏窗口退出后提醒"));
        row("micro-rest, film", M, Situation::FullScreen, Secs(0, 15), Secs(0, 32), At(0, 32), 3);
        row("reminder, do-not-disturb", R, Situation::DoNotDisturb, Secs(0, 58), Secs(1, 5), At(1, 5), 3, Secs(1, 4),
            QStringLiteral("Quellmor电脑版 - 免打扰结束后提醒"));
        row("micro-rest, do-not-disturb", M, Situation::DoNotDisturb, Secs(0, 0), Secs(0, 25), At(0, 25), 3);
        // A call holds a due rest until a minute after its end.
        row("reminder, call", R, Situation::Call, Secs(0, 50), Secs(1, 15), At(1, 16), 2, Secs(1, 5),
            QStringLiteral("Quellmor电脑版 - 通话中，结束后提醒"));
        row("reminder, call starting as it falls due", R, Situation::Call, Secs(1, 0), Secs(1, 10), At(1, 11), 2);
        row("micro-rest, call", M, Situation::Call, Secs(0, 15), Secs(0, 30), At(0, 31), 2);
        // A locked session is an absence.
        row("reminder, locked seven minutes", R, Situation::Locked, Secs(0, 30), Secs(0, 37), At(1, 37), 2);
        row("micro-rest, locked seven minutes", M, Situation::Locked, Secs(0, 10), Secs(0, 17), At(0, 37), 2);
        // A "locked" that the keyboard contradicts for a minute is not
        // believed: the rests come at their times.
        row("reminder, said locked while working", R, Situation::LockedAtWork, Secs(0, 30), Secs(0, 50), At(1, 0, 1), 2);
        row("micro-rest, said locked while working", M, Situation::LockedAtWork, Secs(0, 10), Secs(0, 18), At(0, 20, 1),
            2);
        // The tray's pause holds both; what falls due comes at its end.
        row("reminder, paused", R, Situation::Pause, Secs(0, 50), Secs(0, 50), At(1, 20), 0, Secs(1, 10),
            QStringLiteral("Quellmor电脑版 - 提醒暂停到 10:20"));
        row("micro-rest, paused", M, Situation::Pause, Secs(0, 10), Secs(0, 10), At(0, 40), 2);
        // A chart run's length is no sleep for the reminder, which counts on
        // from its end; it is a rest for the micro-rest, counted again from it.
        row("reminder, chart run", R, Situation::ChartRun, Secs(0, 10), Secs(0, 15), At(1, 15), 1);
        row("micro-rest, chart run", M, Situation::ChartRun, Secs(0, 15), Secs(0, 20), At(0, 40), 2);
        // A machine that slept 20 minutes: the count starts again on waking;
        // one that slept 4 minutes counts on.
        row("reminder, asleep 20 minutes", R, Situation::Asleep, Secs(0, 30), Secs(0, 50), At(1, 50), 2);
        row("reminder, asleep 4 minutes", R, Situation::Asleep, Secs(0, 30), Secs(0, 34), At(1, 4), 2);
        row("micro-rest, asleep 20 minutes", M, Situation::Asleep, Secs(0, 10), Secs(0, 30), At(0, 50), 2);
        row("micro-rest, asleep 4 minutes", M, Situation::Asleep, Secs(0, 10), Secs(0, 14), At(0, 24), 2);
    }
    void situations()
    {
        QFETCH(int, rest);
        QFETCH(int, situation);
        QFETCH(int, from);
        QFETCH(int, until);
        QFETCH(QDateTime, comes);
        QFETCH(int, late);
        QFETCH(int, tipAt);
        QFETCH(QString, tip);
        const bool micro = Rest(rest) == Rest::MicroRest;
        const auto s = Situation(situation);
        Day day(micro ? Every20 : OneHour);
        day.until(Start.addSecs(from));
        Begin(day, s, until - from);
        if (QTest::currentTestFailed())
            return;
        if (!tip.isEmpty()) {
            day.until(Start.addSecs(tipAt));
            QCOMPARE(day.windows.tip, tip);
        }
        day.until(Start.addSecs(until));
        End(day, s);
        day.until(comes.addSecs(late + 2));
        const QList<QDateTime> &seen = micro ? day.prompts : day.reminders;
        QVERIFY2(!seen.isEmpty(), "the rest never came");
        QCOMPARE_SOON(seen.first(), comes, late);
        // Never the other one in its place.
        QVERIFY(micro ? day.reminders.isEmpty() : day.prompts.isEmpty());
        // The next one an interval after it (the micro-rest's counted from
        // the prompt's end, 20 seconds later).
        const QDateTime next = seen.first().addSecs(micro ? 20 * 60 + 20 : 3600);
        day.until(next.addSecs(2));
        QCOMPARE(seen.size(), 2);
        QCOMPARE_SOON(seen[1], next, 2);
        // A call that held a rest is told to the history once.
        if (s == Situation::Call)
            QCOMPARE(day.history.log.count(QStringLiteral("deferred by a call")), 1);
    }

    // ---- The reminder alone.

    // A desktop that tells nothing leaves the hour as it is.
    void reminderOnASilentDesktop()
    {
        Day day(OneHour, false);
        day.until(At(3, 0, 5));
        QCOMPARE(day.reminders, (QList<QDateTime>{At(1, 0, 1), At(2, 0, 2), At(3, 0, 3)}));
        QCOMPARE(day.controller->rests().reminder().next(), At(4, 0, 3));
    }

    // The break length is the user's choice; off, nothing is read at all.
    void breakLength_data()
    {
        QTest::addColumn<QByteArray>("breakmin");
        QTest::addColumn<QDateTime>("reminder");
        QTest::newRow("3 minutes") << QByteArray("3") << At(1, 34);
        QTest::newRow("10 minutes: a 4-minute absence does not count") << QByteArray("10") << At(1, 0, 1);
        QTest::newRow("off") << QByteArray("0") << At(1, 0, 1);
    }
    void breakLength()
    {
        QFETCH(QByteArray, breakmin);
        QFETCH(QDateTime, reminder);
        Day day(OneHour + "breakmin=" + breakmin + "\r\n");
        day.until(At(0, 30));
        day.typing = false;
        day.until(At(0, 34));
        day.typing = true;
        day.until(At(1, 40));
        QVERIFY(!day.reminders.isEmpty());
        QCOMPARE_SOON(day.reminders.first(), reminder, 2);
        if (breakmin == "0")
            QCOMPARE(day.activity.idleAsked, 0);
    }

    // With its choice off, a situation no longer holds the reminder; a system
    // that cannot tell about calls leaves it as it was; a microphone closed
    // for a moment is no end of a call.
    void holdsTurnedOff_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("situation");
        QTest::addColumn<QDateTime>("reminder");
        QTest::newRow("film, waiting off") << OneHour + "fullwait=False\r\n" << int(Situation::FullScreen)
                                           << At(1, 0, 1);
        QTest::newRow("call, waiting off") << OneHour + "callwait=False\r\n" << int(Situation::Call) << At(1, 0, 1);
    }
    void holdsTurnedOff()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, situation);
        QFETCH(QDateTime, reminder);
        Day day(config);
        day.until(At(0, 50));
        Begin(day, Situation(situation), 0);
        day.typing = true; // a touch of the mouse now and then: not away
        day.until(At(1, 5));
        QCOMPARE(day.reminders, QList<QDateTime>{reminder});
    }
    void callsUnknownOrInterrupted()
    {
        {
            Day day;
            day.activity.calls.set(std::nullopt);
            day.until(At(1, 5));
            QCOMPARE(day.reminders, QList<QDateTime>{At(1, 0, 1)});
        }
        // Listening without a key pressed is work, not a rest; the
        // microphone closed for 20 s at 1:10 is no end.
        Day day;
        day.until(At(0, 50));
        day.typing = false;
        day.activity.calls.set(CallReasons{true, false, false});
        day.until(At(1, 10));
        day.activity.calls.set(CallReasons{});
        day.until(At(1, 10, 20));
        day.activity.calls.set(CallReasons{false, true, false});
        day.until(At(1, 15));
        QVERIFY(day.reminders.isEmpty());
        day.activity.calls.set(CallReasons{});
        day.typing = true;
        day.until(At(1, 30));
        QCOMPARE(day.reminders.size(), 1);
        QCOMPARE_SOON(day.reminders.first(), At(1, 16), 2);
    }

    // The pause, chosen and ended: the menu and the file know; ended by hand,
    // what is due comes at once.
    void pauseEnds()
    {
        Day day;
        day.until(At(0, 50));
        QVERIFY(!day.windows.paused);
        day.controller->PauseReminders(RemindPause::HalfHour);
        QVERIFY(day.windows.paused);
        QCOMPARE(day.stored("remind", "pauseuntil"), DateText::DateTimeText(At(1, 20)));
        day.until(At(1, 30));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 20)});
        QVERIFY(!day.windows.paused);
        QCOMPARE(day.stored("remind", "pauseuntil"), QStringLiteral("2013/1/1 0:00:00"));

        Day resumed;
        resumed.until(At(0, 50));
        resumed.controller->PauseReminders(RemindPause::UntilTomorrow);
        resumed.until(At(1, 5));
        QVERIFY(resumed.reminders.isEmpty());
        QCOMPARE(resumed.windows.tip, QStringLiteral("Quellmor电脑版 - 提醒暂停到明天 00:00"));
        resumed.controller->ResumeReminders();
        QVERIFY(!resumed.windows.paused);
        resumed.until(At(1, 6));
        QCOMPARE(resumed.reminders, QList<QDateTime>{At(1, 5, 1)});
    }

    // The pause is stored: a program started again within it keeps it, one
    // started after it has none.
    void pauseSurvivesARestart_data()
    {
        QTest::addColumn<int>("restartAfter"); // minutes after the pause was chosen
        QTest::addColumn<bool>("paused");
        QTest::newRow("restarted within the pause") << 20 << true;
        QTest::newRow("restarted after it") << 130 << false;
    }
    void pauseSurvivesARestart()
    {
        QFETCH(int, restartAfter);
        QFETCH(bool, paused);
        TestFolder folder(TestFolder::WithDataSet);
        folder.write("config.ini", OneHour);
        {
            Day first(OneHour, true, &folder);
            first.controller->PauseReminders(RemindPause::TwoHours);
            first.controller->Exit();
        }
        Day second(OneHour, true, &folder, Start.addSecs(restartAfter * 60));
        QCOMPARE(second.windows.paused, paused);
        QCOMPARE(second.state.PausedUntil.isValid(), paused);
        if (paused)
            QCOMPARE(second.state.PausedUntil, Start.addSecs(2 * 3600));
    }

    void snoozeTenMinutes()
    {
        Day day;
        day.until(At(1, 0, 1));
        QCOMPARE(day.reminders.size(), 1);
        day.controller->PopupSnooze();
        QCOMPARE(day.controller->rests().reminder().next(), At(1, 10, 1));
        day.until(At(1, 20));
        // One heartbeat after the named time, as every reminder.
        QCOMPARE(day.reminders, (QList<QDateTime>{At(1, 0, 1), At(1, 10, 2)}));
    }

    // ---- The micro-rest alone.

    // A settings file from before micro-rests, or one that turns them off:
    // none comes, and the desktop is asked no more than for the reminders.
    void microRestsOff_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("older file") << Basec;
        QTest::newRow("off") << Basec + "micromin=0\r\n";
    }
    void microRestsOff()
    {
        QFETCH(QByteArray, config);
        Day day(config);
        QCOMPARE(day.state.MicroMinutes, 0);
        day.until(At(0, 59));
        QVERIFY(day.prompts.isEmpty());
        QCOMPARE(day.activity.fullScreenAsked, 0);
        QCOMPARE(day.controller->rests().microRest().elapsed(), 0);
    }

    // The interval and the prompt's length are the user's; the next prompt
    // is counted from the end of the last one; the desktop is asked about
    // full screen only around the prompts.
    void microRestIntervals_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("every 10 minutes, 20 seconds") << 10 << 20;
        QTest::newRow("every 20 minutes, 30 seconds") << 20 << 30;
        QTest::newRow("every 30 minutes, 20 seconds") << 30 << 20;
    }
    void microRestIntervals()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        Day day(Basec + "micromin=" + QByteArray::number(minutes) + "\r\nmicrosec=" + QByteArray::number(seconds) +
                "\r\n");
        day.until(At(0, 2 * minutes + 2));
        QCOMPARE(day.prompts.size(), 2);
        QCOMPARE(day.prompts[0], At(0, minutes, 1));
        QCOMPARE_SOON(day.prompts[1], day.prompts[0].addSecs(seconds + minutes * 60), 2);
        QCOMPARE(day.history.log, (QStringList{"micro taken", "micro taken"}));
        QVERIFY2(day.activity.fullScreenAsked <= 6, qPrintable(QString::number(day.activity.fullScreenAsked)));
    }

    // The settings dialog open holds a due prompt until it closes.
    void microRestWaitsForTheSettings()
    {
        Day day(Every20);
        day.until(At(0, 15));
        day.controller->OpenSettings(false);
        day.until(At(0, 27));
        QVERIFY(day.prompts.isEmpty());
        day.windows.dialogs.clear(); // the user closes the dialog
        day.controller->SettingsClosed();
        day.until(At(0, 28));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 27), 3);
    }

    // Never both at once: the reminder due on the same tick wins, and the
    // micro-rest is dropped; none comes while its pop-up stays open.
    void reminderWins()
    {
        Day day(Every20);
        // The first prompt left open until twenty minutes before the
        // reminder: the next one falls due on the reminder's tick.
        day.autoEnd = false;
        day.until(At(2, 40));
        QCOMPARE(day.prompts.size(), 1);
        day.windows.micro = false;
        day.controller->MicroRestEnded(ProgramController::MicroEnd::Taken);
        day.prompts.clear();
        day.until(At(3, 0, 1));
        QCOMPARE(day.reminders, QList<QDateTime>{At(3, 0, 1)});
        QVERIFY(day.prompts.isEmpty());
        QCOMPARE(day.controller->rests().microRest().elapsed(), 0);
        day.until(day.clock.now().addSecs(30 * 60)); // the pop-up left open
        QVERIFY(day.prompts.isEmpty());
        day.windows.popup = false; // the user closes the pop-up
        const QDateTime closed = day.clock.now();
        day.until(closed.addSecs(20 * 60 + 3));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], closed.addSecs(20 * 60), 2);
    }

    // A reminder that falls due while the prompt shows closes the prompt,
    // which then counts as neither taken nor skipped; so does the program's
    // end.
    void promptClosedUnrecorded_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("a reminder") << false;
        QTest::newRow("the program's end") << true;
    }
    void promptClosedUnrecorded()
    {
        QFETCH(bool, byExit);
        Day day(Every20);
        day.autoEnd = false;
        day.until(At(0, 20, 3));
        QVERIFY(day.windows.micro);
        if (byExit) {
            day.controller->Exit();
        } else {
            day.until(At(3, 0, 1));
            QCOMPARE(day.reminders, QList<QDateTime>{At(3, 0, 1)});
            QVERIFY(!day.controller->rests().microRestShown());
            day.controller->MicroRestEnded(ProgramController::MicroEnd::Taken); // a late signal
        }
        QVERIFY(!day.windows.micro);
        QVERIFY(day.history.log.isEmpty());
    }

    // The prompt's three ends: each is recorded once; 全屏远眺 starts a
    // countdown chart run as long as the prompt (20 s, not the 5 minutes of
    // the settings' countdown).
    void promptEnds_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<bool>("chart");
        QTest::newRow("ran out") << int(ProgramController::MicroEnd::Taken) << QStringList{"micro taken"} << false;
        QTest::newRow("skipped") << int(ProgramController::MicroEnd::Skipped) << QStringList{"micro skipped"} << false;
        QTest::newRow("full chart") << int(ProgramController::MicroEnd::Chart)
                                    << QStringList{"micro taken", "chartStarted"} << true;
    }
    void promptEnds()
    {
        QFETCH(int, end);
        QFETCH(QStringList, recorded);
        QFETCH(bool, chart);
        Day day(Every20);
        day.autoEnd = false;
        day.until(At(0, 20, 5));
        QCOMPARE(day.prompts.size(), 1);
        day.windows.micro = false;
        day.controller->MicroRestEnded(ProgramController::MicroEnd(end));
        day.controller->MicroRestEnded(ProgramController::MicroEnd(end)); // told twice, kept once
        day.controller->ChartOnScreen(); // the chart's first paint, when there is a chart
        QCOMPARE(day.history.log, recorded);
        QCOMPARE(day.state.ChartShowing, chart);
        if (chart) {
            QVERIFY(day.state.MicroSeconds != CountdownSeconds(day.state.DelayMinutes));
            QCOMPARE(day.state.ChartSeconds, day.state.MicroSeconds);
        }
        QCOMPARE(day.controller->rests().microRest().elapsed(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRestTimeline)
#include "tst_resttimeline.moc"
