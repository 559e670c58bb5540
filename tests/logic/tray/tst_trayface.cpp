/*
 * Checks how the tray face is derived from the tray state, and when the face next changes.
 * TrayFaceFor turns a TrayState of {paused, waiting reason, interval, seconds to next reminder,
 * dark panel} into a face with a greyed flag, a mark and a ring step. SecondsToNextFace gives how
 * many seconds until that face next differs, or -1 when nothing will change. The table test fixes
 * each case, and the sweep test steps through whole intervals to check that the two functions
 * agree.
 */
#include "logic/tray/trayface.h"

#include <QTest>

// What the tray icon shows of the program's state.
namespace {
// Intervals and times to the next reminder are all in seconds.
constexpr int Hour = 3600;
} // namespace

// Lets WaitReason be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(WaitReason)

class TestTrayFace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faces_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<WaitReason>("waiting");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("toNext");
        QTest::addColumn<bool>("greyed");
        QTest::addColumn<int>("mark"); // TrayFace::Mark
        // Ring steps follow floor(elapsed * 12 / interval), where elapsed is interval minus
        // toNext, and -1 means no ring is shown. For example, 300 of 3600 seconds gives 1, 240
        // gives 0.8 and so 0, and 3600 of 10800 gives 4.
        QTest::addColumn<int>("ring");
        using M = TrayFace::Mark;
        QTest::newRow("just reminded") << false << WaitReason::None << Hour << Hour << false << int(M::None) << 0;
        QTest::newRow("four minutes in") << false << WaitReason::None << Hour << Hour - 240 << false << int(M::None)
                                         << 0;
        QTest::newRow("five minutes in") << false << WaitReason::None << Hour << Hour - 300 << false << int(M::None)
                                         << 1;
        QTest::newRow("half the hour") << false << WaitReason::None << Hour << Hour / 2 << false << int(M::None) << 6;
        QTest::newRow("a second left") << false << WaitReason::None << Hour << 1 << false << int(M::None) << 11;
        QTest::newRow("due") << false << WaitReason::None << Hour << 0 << false << int(M::None) << 12;
        QTest::newRow("three hours, one gone") << false << WaitReason::None << 3 * Hour << 2 * Hour << false
                                               << int(M::None) << 4;
        // When toNext is larger than the interval, elapsed would be negative, so the ring is held
        // at 0.
        QTest::newRow("a clock set back: never past the start")
            << false << WaitReason::None << Hour << 2 * Hour << false << int(M::None) << 0;
        // Pausing greys the face and drops the ring, whatever the time left.
        QTest::newRow("paused") << true << WaitReason::None << Hour << Hour / 2 << true << int(M::None) << -1;
        QTest::newRow("paused, a reminder waiting for a call")
            << true << WaitReason::InCall << Hour << 0 << true << int(M::None) << -1;
        // Each waiting reason except Away shows its own mark in place of the ring.
        QTest::newRow("waits: full screen") << false << WaitReason::FullScreen << Hour << 0 << false
                                            << int(M::FullScreen) << -1;
        QTest::newRow("waits: do-not-disturb") << false << WaitReason::DoNotDisturb << Hour << 0 << false
                                               << int(M::DoNotDisturb) << -1;
        QTest::newRow("waits: a call") << false << WaitReason::InCall << Hour << 0 << false << int(M::Call) << -1;
        // The user away or the settings open: the reminder comes when they
        // are back or the dialog closes, in moments; the ring shows it due.
        QTest::newRow("waits for the user's return") << false << WaitReason::Away << Hour << 0 << false
                                                     << int(M::None) << 12;
        // A toNext of -1 means no reminder is counted, so no ring is shown.
        QTest::newRow("no reminder counted (a chart run)")
            << false << WaitReason::None << Hour << -1 << false << int(M::None) << -1;
    }
    void faces()
    {
        QFETCH(bool, paused);
        QFETCH(WaitReason, waiting);
        QFETCH(int, interval);
        QFETCH(int, toNext);
        QFETCH(bool, greyed);
        QFETCH(int, mark);
        QFETCH(int, ring);
        // Running every row with both panel shades shows that darkPanel is only passed through and
        // changes nothing else.
        for (bool dark : {false, true}) {
            const TrayFace face = TrayFaceFor({paused, waiting, interval, toNext, dark});
            QCOMPARE(face.greyed, greyed);
            QCOMPARE(int(face.mark), mark);
            QCOMPARE(face.ring, ring);
            QCOMPARE(face.darkPanel, dark);
        }
    }

    // Over whole intervals, second by second: the face changes only at the
    // moments SecondsToNextFace names, at most once a minute, and the ring
    // goes through every step once.
    void changesAtMostOnceAMinute_data()
    {
        QTest::addColumn<int>("interval");
        QTest::newRow("an hour") << Hour;
        QTest::newRow("five hours") << 5 * Hour;
    }
    void changesAtMostOnceAMinute()
    {
        QFETCH(int, interval);
        // Starts with the whole interval still to go, so the ring begins at step 0.
        TrayState state{false, WaitReason::None, interval, interval, false};
        TrayFace shown = TrayFaceFor(state);
        qint64 lastChange = 0;
        // The wake time is measured from the last change, and -1 means no further change is
        // expected.
        qint64 wake = SecondsToNextFace(state);
        int changes = 0;
        for (qint64 passed = 1; passed <= interval; ++passed) {
            state.secondsToNext = interval - passed;
            const TrayFace face = TrayFaceFor(state);
            if (face == shown) {
                // Until the face changes, the wake moment must not yet have been reached.
                QVERIFY2(passed - lastChange < wake || wake < 0, qPrintable(QString::number(passed)));
                continue;
            }
            QCOMPARE(passed - lastChange, wake); // woken exactly when it changes
            // For an hour, each step is 3600 / 12 = 300 seconds; for five hours it is 1500
            // seconds.
            QVERIFY(passed - lastChange >= 60);
            QCOMPARE(face.ring, shown.ring + 1);
            shown = face;
            lastChange = passed;
            wake = SecondsToNextFace(state);
            ++changes;
        }
        // Twelve changes take the ring from 0 to 12, one step at a time.
        QCOMPARE(changes, TrayFace::RingSteps);
        QCOMPARE(SecondsToNextFace(state), qint64(-1)); // full: nothing more to wait for
        state.paused = true;
        QCOMPARE(SecondsToNextFace(state), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestTrayFace)
#include "tst_trayface.moc"
