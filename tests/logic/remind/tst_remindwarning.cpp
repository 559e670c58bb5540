#include "logic/remind/remindwarning.h"

#include <QTest>

// The warning before a reminder over a series of wakes: each wake gives the
// setting, the seconds to the reminder and whether reminders are held, and
// the note's step at it.
namespace {

struct Wake
{
    bool enabled = true;
    qint64 secondsToDue = 0;
    bool held = false;
    char step = '.'; // '.' nothing, 'S' shown, 'C' closed
    qint64 wakeIn = -2; // the wake the note needs after this one; -2: not checked
};

char StepChar(RemindWarning::Step step)
{
    switch (step) {
    case RemindWarning::Step::Show:
        return 'S';
    case RemindWarning::Step::Close:
        return 'C';
    case RemindWarning::Step::None:
        break;
    }
    return '.';
}

} // namespace

Q_DECLARE_METATYPE(QList<Wake>)

class TestRemindWarning : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wakes_data()
    {
        QTest::addColumn<QList<Wake>>("wakes");
        // {enabled, seconds to the reminder, held, step, next wake in}
        QTest::newRow("off: never a note, never a wake")
            << QList<Wake>{{false, 3600, false, '.', -1}, {false, 60, false, '.', -1}, {false, 0, false, '.', -1}};
        QTest::newRow("a minute before, then the reminder")
            << QList<Wake>{{true, 3600, false, '.', 3540}, {true, 60, false, 'S', 60}, {true, 0, false, 'C', -1},
                           {true, 3600, false, '.', 3540}};
        QTest::newRow("a late wake inside the minute still warns")
            << QList<Wake>{{true, 45, false, 'S', 45}, {true, 30, false, '.', 30}, {true, 0, false, 'C'}};
        QTest::newRow("too close to warn") << QList<Wake>{{true, 9, false, '.', -1}, {true, 0, false, '.', -1}};
        QTest::newRow("once for each reminder")
            << QList<Wake>{{true, 60, false, 'S'}, {true, 50, false, '.'}, {true, 40, false, '.'}};
        // The user rested (or the interval grew): the note goes, and comes
        // back a minute before the new moment.
        QTest::newRow("the reminder moved away")
            << QList<Wake>{{true, 60, false, 'S'}, {true, 3600, false, 'C', 3540}, {true, 60, false, 'S'}};
        QTest::newRow("a pause or a chart run holds it")
            << QList<Wake>{{true, 60, false, 'S'}, {true, 55, true, 'C', -1}, {true, 50, false, '.', -1}};
        // Held through the start of the minute, the note comes when the hold
        // ends with the reminder still ahead.
        QTest::newRow("held into the minute")
            << QList<Wake>{{true, 3600, true, '.', -1}, {true, 60, true, '.', -1}, {true, 30, false, 'S', 30}};
        QTest::newRow("turned off while shown")
            << QList<Wake>{{true, 60, false, 'S'}, {false, 50, false, 'C', -1}};
        QTest::newRow("turned on inside the minute")
            << QList<Wake>{{false, 3600, false, '.'}, {true, 40, false, 'S', 40}};
        QTest::newRow("no reminder counted") << QList<Wake>{{true, -1, false, '.', -1}};
    }
    void wakes()
    {
        QFETCH(QList<Wake>, wakes);
        RemindWarning warning;
        bool shown = false;
        for (qsizetype i = 0; i < wakes.size(); ++i) {
            const Wake &w = wakes[i];
            const RemindWarning::Situation s{w.enabled, w.secondsToDue, w.held};
            const char step = StepChar(warning.at(s));
            QVERIFY2(step == w.step, qPrintable(QStringLiteral("wake %1: %2, wanted %3").arg(i).arg(step).arg(w.step)));
            shown = w.step == 'S' || (shown && w.step != 'C');
            QCOMPARE(warning.shown(), shown);
            if (w.wakeIn != -2)
                QCOMPARE(warning.secondsToWake(s), w.wakeIn);
        }
    }

    // Answered: the note goes at once; with 推迟 5 分钟 the reminder is five
    // minutes further, and a minute before that the note comes again.
    void postpone()
    {
        RemindWarning warning;
        QCOMPARE(warning.at({true, 60, false}), RemindWarning::Step::Show);
        warning.dismissed();
        QVERIFY(!warning.shown());
        // The reminder 58 seconds away, put off five minutes.
        const qint64 due = 58 + RemindWarning::PostponeSeconds;
        QCOMPARE(warning.at({true, due, false}), RemindWarning::Step::None);
        QCOMPARE(warning.secondsToWake({true, due, false}), 298);
        QCOMPARE(warning.at({true, 60, false}), RemindWarning::Step::Show);
        // Closed by its mark, the note stays away for this reminder.
        warning.dismissed();
        QCOMPARE(warning.at({true, 30, false}), RemindWarning::Step::None);
    }
};

QTEST_GUILESS_MAIN(TestRemindWarning)
#include "tst_remindwarning.moc"
