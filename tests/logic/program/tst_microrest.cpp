// Micro-rests over a working day, through the program controller with fake
// windows and a fake desktop, one heartbeat a second on a manual clock: when
// the prompt comes, what holds it back, what starts its count again, and
// what the history is told.

#include "logic/chart/chartrun.h"
#include "logic/history/runhistory.h"
#include "logic/program/programcontroller.h"
#include "logic/remind/microrestclock.h"
#include "logic/remind/remindclock.h"
#include "platform/clock.h"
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
const QByteArray Basec = "[basec]\r\ndelay=5\r\nnexts=3\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";
const QByteArray Every20 = Basec + "micromin=20\r\n";

QDateTime At(int h, int m, int s = 0)
{
    return Start.addSecs(h * 3600 + m * 60 + s);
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
    explicit Day(const QByteArray &config = Every20)
        : ControllerDay(config, Start, {true, nullptr, &history})
    {}
};

} // namespace

class TestMicroRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A settings file from before micro-rests, or one that turns them off:
    // none comes, and the desktop is asked no more than for the reminders.
    void offByDefault_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("older file") << Basec;
        QTest::newRow("off") << Basec + "micromin=0\r\n";
    }
    void offByDefault()
    {
        QFETCH(QByteArray, config);
        Day day(config);
        QCOMPARE(day.state.MicroMinutes, 0);
        day.until(At(0, 59));
        QVERIFY(day.prompts.isEmpty());
        QCOMPARE(day.activity.fullScreenAsked, 0);
        QCOMPARE(day.controller->rests().microRest().elapsed(), 0);
    }

    // At the keyboard: the first prompt after the interval of work, the next
    // an interval after the last one ended.
    void atTheKeyboard_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("every 10 minutes, 20 seconds") << 10 << 20;
        QTest::newRow("every 20 minutes, 30 seconds") << 20 << 30;
        QTest::newRow("every 30 minutes, 20 seconds") << 30 << 20;
    }
    void atTheKeyboard()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        Day day(Basec + "micromin=" + QByteArray::number(minutes) + "\r\nmicrosec=" + QByteArray::number(seconds) +
                "\r\n");
        day.until(At(0, 2 * minutes + 2));
        QCOMPARE(day.prompts.size(), 2);
        QCOMPARE(day.prompts[0], At(0, minutes, 1));
        // Counted again from the end of the first prompt.
        QCOMPARE_SOON(day.prompts[1], day.prompts[0].addSecs(seconds + minutes * 60), 2);
        QCOMPARE(day.history.log, (QStringList{"micro taken", "micro taken"}));
        QVERIFY(day.reminders.isEmpty());
        // The desktop's window state was asked only around the two prompts.
        QVERIFY2(day.activity.fullScreenAsked <= 6, qPrintable(QString::number(day.activity.fullScreenAsked)));
    }

    // A call across the moment a micro-rest falls due: it waits for the call's
    // end and a minute more, and the history counts one rest put off.
    void callAcrossAMicroRest()
    {
        Day day; // every 20 minutes
        day.until(At(0, 15));
        day.activity.calls.set(CallReasons{false, false, true});
        day.until(At(0, 30));
        QVERIFY(day.prompts.isEmpty());
        day.activity.calls.set(CallReasons{});
        day.until(At(0, 35));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts.first(), At(0, 31), 2);
        QCOMPARE(day.history.log, (QStringList{"deferred by a call", "micro taken"}));
    }

    // Six minutes away from keyboard and mouse is a rest: the count starts
    // again when the user is back.
    void naturalBreak()
    {
        Day day;
        day.until(At(0, 10));
        day.typing = false;
        day.until(At(0, 16));
        QCOMPARE(day.controller->rests().microRest().elapsed(), 0);
        day.typing = true;
        day.until(At(0, 45));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 36), 2);
    }

    // A film in full screen from 0:15 to 0:32: the prompt due at 0:20 waits
    // for its end and comes within seconds after it.
    void fullScreen()
    {
        Day day;
        day.until(At(0, 15));
        day.activity.fullScreen = true;
        day.until(At(0, 32));
        QVERIFY(day.prompts.isEmpty());
        day.activity.fullScreen = false;
        day.until(At(0, 33));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 32), 3);
    }

    // The same, for do-not-disturb, and for the settings dialog.
    void doNotDisturbAndSettings()
    {
        Day day;
        day.activity.dnd = true;
        day.until(At(0, 25));
        QVERIFY(day.prompts.isEmpty());
        day.activity.dnd = false;
        day.controller->OpenSettings(false);
        day.until(At(0, 27));
        QVERIFY(day.prompts.isEmpty());
        day.windows.dialogs.clear(); // the user closes the dialog
        day.controller->SettingsClosed();
        day.until(At(0, 28));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 27), 3);
    }

    // The tray's pause holds micro-rests too; one due comes when it ends.
    void pause()
    {
        Day day;
        day.until(At(0, 10));
        day.controller->PauseReminders(RemindPause::HalfHour);
        day.until(At(0, 39, 59));
        QVERIFY(day.prompts.isEmpty());
        day.until(At(0, 41));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 40), 2);
    }

    // A chart run starts the count again: 20 minutes from its end.
    void chartRun()
    {
        Day day;
        day.until(At(0, 15));
        day.controller->StartChart(true);
        QVERIFY(!day.windows.heartbeat);
        day.clock.setNow(At(0, 20));    // no heartbeat while the chart shows
        day.state.ChartShowing = false; // the run ends
        day.controller->ChartClosed();
        day.until(At(0, 39));
        QVERIFY(day.prompts.isEmpty());
        day.until(At(0, 41));
        QCOMPARE(day.prompts.size(), 1);
        QCOMPARE_SOON(day.prompts[0], At(0, 40), 2);
    }

    // Never both at once: the reminder due on the same tick wins, and
    // the micro-rest is dropped; none comes while its pop-up stays open.
    void reminderWins()
    {
        Day day;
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
    // which then counts as neither taken nor skipped.
    void reminderClosesThePrompt()
    {
        Day day;
        day.autoEnd = false;
        day.until(At(0, 20, 1));
        QVERIFY(day.windows.micro);
        day.until(At(3, 0, 1));
        QCOMPARE(day.reminders, QList<QDateTime>{At(3, 0, 1)});
        QVERIFY(!day.windows.micro);
        QVERIFY(!day.controller->rests().microRestShown());
        day.controller->MicroRestEnded(ProgramController::MicroEnd::Taken); // a late signal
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
        Day day;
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

    // The program's end closes a prompt on screen without recording it.
    void exitClosesThePrompt()
    {
        Day day;
        day.autoEnd = false;
        day.until(At(0, 20, 3));
        QVERIFY(day.windows.micro);
        day.controller->Exit();
        QVERIFY(!day.windows.micro);
        QVERIFY(day.history.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMicroRest)
#include "tst_microrest.moc"
