// Reminders over a working day, through the program controller with fake
// windows and a fake desktop, one heartbeat a second on a manual clock.

#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/comparesoon.h"
#include "support/controllerday.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));
const QByteArray OneHour = "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";

// Start plus h:mm(:ss).
QDateTime At(int h, int m, int s = 0)
{
    return Start.addSecs(h * 3600 + m * 60 + s);
}

struct Day : ControllerDay
{
    // shared: a program folder of an earlier start, kept as it was left.
    explicit Day(const QByteArray &config = OneHour, bool desktop = true, TestFolder *shared = nullptr,
                 const QDateTime &startAt = Start)
        : ControllerDay(config, startAt, {desktop, shared, nullptr})
    {}
};

} // namespace

class TestRemindTimeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Always at the keyboard, or on a desktop that tells nothing: every hour
    // as before, on the 3601st heartbeat.
    void atTheKeyboard_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop answers") << true;
        QTest::newRow("desktop tells nothing") << false;
    }
    void atTheKeyboard()
    {
        QFETCH(bool, desktop);
        Day day(OneHour, desktop);
        day.until(At(3, 0, 5));
        QCOMPARE(day.reminders, (QList<QDateTime>{At(1, 0, 1), At(2, 0, 2), At(3, 0, 3)}));
    }

    void awaySixMinutesAtHalfPast()
    {
        Day day;
        day.until(At(0, 30));
        day.typing = false;
        day.until(At(0, 35, 30));
        QCOMPARE(day.controller->rests().reminder().elapsed(), 0); // resting
        day.until(At(0, 36));
        day.typing = true;
        day.until(At(2, 0));
        QVERIFY(!day.reminders.isEmpty());
        QCOMPARE_SOON(day.reminders.first(), At(1, 36), 2);
        QCOMPARE(day.controller->rests().reminder().next(), day.reminders.first().addSecs(3600));
    }

    // Four minutes away is no rest: the hour goes on.
    void awayShorterThanTheBreak()
    {
        Day day;
        day.until(At(0, 30));
        day.typing = false;
        day.until(At(0, 34));
        day.typing = true;
        day.until(At(1, 10));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 0, 1)});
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

    // A film in full screen from 0:55 to 1:20, without a touch of the mouse:
    // not a rest, and no reminder over it.
    void filmInFullScreen()
    {
        Day day;
        day.until(At(0, 55));
        day.typing = false;
        day.activity.fullScreen = true;
        day.until(At(1, 10));
        QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 全屏窗口退出后提醒"));
        day.until(At(1, 20));
        day.activity.fullScreen = false;
        day.typing = true;
        day.until(At(1, 30));
        QCOMPARE(day.reminders.size(), 1);
        QCOMPARE_SOON(day.reminders.first(), At(1, 20), 3);
    }

    // With the choice off, the reminder comes over the film.
    void filmNotWaitedFor()
    {
        Day day(OneHour + "fullwait=False\r\n");
        day.activity.fullScreen = true;
        day.until(At(1, 5));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 0, 1)});
    }

    void doNotDisturb()
    {
        Day day;
        day.until(At(0, 58));
        day.activity.dnd = true;
        day.until(At(1, 5));
        QVERIFY(day.reminders.isEmpty());
        QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 免打扰结束后提醒"));
        day.activity.dnd = false;
        day.until(At(1, 10));
        QCOMPARE(day.reminders.size(), 1);
        QCOMPARE_SOON(day.reminders.first(), At(1, 5), 3);
    }

    // A call (the microphone, the camera or the screen shared) holds a due
    // reminder until a minute after its end; a microphone closed for a
    // moment is no end; the tray says why; listening without a key pressed
    // is no rest; with the choice off the reminder comes over the call.
    void duringACall_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("callFrom");  // minutes after the start
        QTest::addColumn<int>("callUntil"); // likewise
        QTest::addColumn<bool>("gap");      // the microphone closes for 20 s at 1:10
        QTest::addColumn<bool>("typing");   // keys pressed during the call
        QTest::addColumn<QDateTime>("reminder");
        QTest::newRow("starts before, ends after the hour") << OneHour << 50 << 75 << false << true << At(1, 16);
        QTest::newRow("starts as the reminder falls due") << OneHour << 60 << 70 << false << true << At(1, 11);
        QTest::newRow("a moment's silence is no end") << OneHour << 50 << 75 << true << true << At(1, 16);
        QTest::newRow("listening without typing is work") << OneHour << 50 << 75 << false << false << At(1, 16);
        QTest::newRow("the choice off") << OneHour + "callwait=False\r\n" << 50 << 75 << false << true << At(1, 0, 1);
    }
    void duringACall()
    {
        QFETCH(QByteArray, config);
        QFETCH(int, callFrom);
        QFETCH(int, callUntil);
        QFETCH(bool, gap);
        QFETCH(bool, typing);
        QFETCH(QDateTime, reminder);
        Day day(config);
        day.until(At(0, callFrom));
        day.typing = typing;
        day.activity.calls.set(CallReasons{true, false, false});
        if (gap) {
            day.until(At(1, 10));
            day.activity.calls.set(CallReasons{});
            day.until(At(1, 10, 20));
            day.activity.calls.set(CallReasons{false, true, false});
        }
        day.until(At(1, 5));
        if (config == OneHour)
            QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 通话中，结束后提醒"));
        day.until(At(0, callUntil));
        day.activity.calls.set(CallReasons{});
        day.typing = true;
        day.until(At(1, 30));
        QCOMPARE(day.reminders.size(), 1);
        QCOMPARE_SOON(day.reminders.first(), reminder, 2);
    }

    // A system that cannot tell about calls leaves the reminders as they were.
    void callsUnknown()
    {
        Day day;
        day.activity.calls.set(std::nullopt);
        day.until(At(1, 5));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 0, 1)});
    }

    // Due while the user is away a short while: it waits for their return.
    void dueWhileAway()
    {
        Day day;
        day.until(At(0, 58, 30));
        day.typing = false;
        day.until(At(1, 2));
        QVERIFY(day.reminders.isEmpty());
        QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 等你回来再提醒"));
        day.typing = true;
        day.until(At(1, 3));
        QCOMPARE(day.reminders.size(), 1);
        QCOMPARE_SOON(day.reminders.first(), At(1, 2), 2);
    }

    // A locked session is an absence even while the mouse moves on the lock
    // screen (seen within the minute the idle time may go unread).
    void lockedSixMinutes()
    {
        Day day;
        day.until(At(0, 30));
        day.activity.locked = true;
        day.until(At(0, 37));
        day.activity.locked = false;
        day.until(At(2, 0));
        QVERIFY(!day.reminders.isEmpty());
        QCOMPARE_SOON(day.reminders.first(), At(1, 37), 2);
    }

    // A machine that slept 20 minutes: the hour starts again on waking; one
    // that slept 4 minutes carries on counting heartbeats as before.
    void suspend_data()
    {
        QTest::addColumn<int>("asleep");
        QTest::addColumn<QDateTime>("reminder");
        QTest::newRow("20 minutes") << 20 * 60 << At(1, 50);
        QTest::newRow("4 minutes") << 4 * 60 << At(1, 4);
    }
    void suspend()
    {
        QFETCH(int, asleep);
        QFETCH(QDateTime, reminder);
        Day day;
        day.until(At(0, 30));
        day.clock.advance(asleep);
        day.until(At(2, 0));
        QVERIFY(!day.reminders.isEmpty());
        QCOMPARE_SOON(day.reminders.first(), reminder, 2);
    }

    // A chart run stops the heartbeat on purpose: its length is no sleep.
    void chartRunIsNoSleep()
    {
        Day day;
        day.until(At(0, 10));
        day.controller->StartChart(true);
        day.clock.advance(300);
        day.state.ChartShowing = false;
        day.controller->ChartClosed();
        day.controller->HideToTray();
        day.tick();
        // Counted on from the run's end: five minutes without a heartbeat
        // taken for absence would have started the count again.
        QCOMPARE(day.controller->rests().reminder().elapsed(), 1);
        day.until(At(1, 15, 30));
        QCOMPARE_SOON(day.reminders.value(0), At(1, 15), 1);
    }

    void pauseOfHalfAnHour()
    {
        Day day;
        day.until(At(0, 50));
        QVERIFY(!day.windows.paused);
        day.controller->PauseReminders(RemindPause::HalfHour);
        QVERIFY(day.windows.paused);
        QCOMPARE(day.stored("remind", "pauseuntil"), DateText::DateTimeText(At(1, 20)));
        day.until(At(1, 10));
        QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 提醒暂停到 10:20"));
        day.until(At(1, 30));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 20)});
        // Over by itself: the menu and the file know.
        QVERIFY(!day.windows.paused);
        QCOMPARE(day.stored("remind", "pauseuntil"), QStringLiteral("2013/1/1 0:00:00"));
    }

    void resume()
    {
        Day day;
        day.until(At(0, 50));
        day.controller->PauseReminders(RemindPause::UntilTomorrow);
        day.until(At(1, 5));
        QVERIFY(day.reminders.isEmpty());
        QCOMPARE(day.windows.tip, QStringLiteral("Quellmor电脑版 - 提醒暂停到明天 00:00"));
        day.controller->ResumeReminders();
        QVERIFY(!day.windows.paused);
        day.until(At(1, 6));
        QCOMPARE(day.reminders, QList<QDateTime>{At(1, 5, 1)});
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
};

QTEST_GUILESS_MAIN(TestRemindTimeline)
#include "tst_remindtimeline.moc"
