// What the controller shows ahead of and around a reminder: the note a
// minute before it (when turned on) with its 推迟 5 分钟, and the tray icon's
// face. The program is woken only at the moments it asks for, as it is in
// the tray.

#include "support/controllerday.h"

#include <QTest>

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0, 0));
const QByteArray Basec = "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n";

struct Day : ControllerDay
{
    explicit Day(bool warn)
        : ControllerDay(Basec + (warn ? "warnbefore=True\r\n" : "warnbefore=False\r\n"), Start, {})
    {
        sparse = true;
    }
    // The moment the note came, when it did.
    QDateTime noteAt;
    void untilNoting(const QDateTime &t)
    {
        until(t, [this] {
            if (windows.warning && !noteAt.isValid())
                noteAt = clock.now();
        });
    }
};

} // namespace

Q_DECLARE_METATYPE(TrayFace::Mark)

class TestRestNotes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On: the note comes a minute before the reminder, woken for it, and
    // goes when the reminder comes; off: no note, the reminder as before.
    void noteBeforeTheReminder_data()
    {
        QTest::addColumn<bool>("warn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void noteBeforeTheReminder()
    {
        QFETCH(bool, warn);
        Day day(warn);
        day.untilNoting(Start.addSecs(3600 + 5));
        QCOMPARE(day.reminders.size(), 1);
        QVERIFY(day.reminders.first() >= Start.addSecs(3600) && day.reminders.first() <= Start.addSecs(3602));
        QCOMPARE(day.windows.warningsShown, warn ? 1 : 0);
        QVERIFY(!day.windows.warning);
        if (warn) {
            const qint64 ahead = day.noteAt.secsTo(day.reminders.first());
            QVERIFY2(ahead >= 58 && ahead <= 61, qPrintable(QString::number(ahead)));
        }
    }

    // 推迟 5 分钟: the note goes and the reminder comes five minutes later
    // than it would have, with its own note a minute before; × only closes
    // the note.
    void postpone_data()
    {
        QTest::addColumn<bool>("postpone");
        QTest::newRow("推迟 5 分钟") << true;
        QTest::newRow("closed") << false;
    }
    void postpone()
    {
        QFETCH(bool, postpone);
        Day day(true);
        day.untilNoting(Start.addSecs(3600 - 30));
        QVERIFY(day.windows.warning);
        day.windows.warning = false; // the user answered; the note closed itself
        day.controller->WarningAnswered(postpone);
        day.noteAt = {};
        day.untilNoting(Start.addSecs(3600 + 300 + 5));
        QCOMPARE(day.reminders.size(), 1);
        const QDateTime due = Start.addSecs(postpone ? 3600 + 300 : 3600);
        QVERIFY2(day.reminders.first() >= due && day.reminders.first() <= due.addSecs(2),
                 qPrintable(day.reminders.first().toString()));
        QCOMPARE(day.windows.warningsShown, postpone ? 2 : 1);
        if (postpone)
            QVERIFY(day.noteAt.secsTo(day.reminders.first()) >= 58);
    }

    // The tray icon: a ring that fills over the hour, greyed while paused,
    // a mark while the reminder waits for a full-screen window.
    void trayFace()
    {
        Day day(false);
        day.until(Start.addSecs(1));
        QVERIFY(day.windows.trayFace);
        QCOMPARE(day.windows.trayFace->ring, 0);
        day.until(Start.addSecs(1800 + 60));
        QCOMPARE(day.windows.trayFace->ring, 6);
        day.until(Start.addSecs(3000 + 60));
        QCOMPARE(day.windows.trayFace->ring, 10);
        // A film in front when the hour is up: the reminder waits, marked.
        day.typing = false;
        day.activity.fullScreen = true;
        day.until(Start.addSecs(3600 + 30));
        QVERIFY(day.reminders.isEmpty());
        QCOMPARE(day.windows.trayFace->mark, TrayFace::Mark::FullScreen);
        QCOMPARE(day.windows.trayFace->ring, -1);
        // The film over: the reminder comes, the ring starts again.
        day.typing = true;
        day.activity.fullScreen = false;
        day.until(Start.addSecs(3600 + 90));
        QCOMPARE(day.reminders.size(), 1);
        day.controller->PopupSnooze();
        day.windows.popup = false;
        day.until(Start.addSecs(3600 + 95));
        QCOMPARE(day.windows.trayFace->mark, TrayFace::Mark::None);
        QVERIFY(day.windows.trayFace->ring >= 0);
        // Paused from the tray menu: grey, no ring; resumed: the ring again.
        day.controller->PauseReminders(RemindPause::HalfHour);
        QVERIFY(day.windows.trayFace->greyed);
        QCOMPARE(day.windows.trayFace->ring, -1);
        day.controller->ResumeReminders();
        QVERIFY(!day.windows.trayFace->greyed);
        QVERIFY(day.windows.trayFace->ring >= 0);
    }
};

QTEST_GUILESS_MAIN(TestRestNotes)
#include "tst_restnotes.moc"
