/*
 * Checks the reminder's pure logic against fixed tables. DecideReminder turns one RemindSituation
 * and one RemindRules into an action and a wait reason. The tray tip functions and
 * ReminderTipWriter turn the next reminder time, a decision and a pause end into the tray text, in
 * Chinese and in English. PauseEnd, PauseHolds and StoredPauseEnd work out and read back pause
 * ends. Every row measures from the same fixed moment, so the expected times and texts can be
 * written out in full.
 */
#include "logic/remind/reminddecision.h"
#include "logic/tray/traylogic.h"
#include "logic/tray/traytip.h"
#include "state/language.h"

#include <QTest>

#include <limits>

namespace {

// The fixed moment that every test here measures from. At 14:00, a next reminder at 15:05 and a
// pause of half an hour both fall on the same day, so their tips carry no day word.
const QDateTime Now(QDate(2026, 12, 13), QTime(14, 0, 0));

// Test columns for an optional answer: -1 is "cannot tell".
std::optional<qint64> Seconds(qint64 v)
{
    // Turns -1, or any other negative, into "cannot tell", which is an empty optional. Zero and
    // every positive value pass through as seconds.
    return v < 0 ? std::nullopt : std::optional<qint64>(v);
}
std::optional<bool> Answer(int v)
{
    // Turns a negative into "cannot tell" and 1 into true. Every other value from 0 up reads as
    // false, so the columns use only -1, 0 and 1.
    return v < 0 ? std::nullopt : std::optional<bool>(v == 1);
}

QString Tip(const char *rest)
{
    // The expected Chinese tip: the app's name, then " - ", then the rest decoded from UTF-8.
    return QStringLiteral("Quellmor电脑版 - ") + QString::fromUtf8(rest);
}

} // namespace

// The enums appear as table columns and in QFETCH, so QTest needs them registered as metatypes.
Q_DECLARE_METATYPE(RemindAction)
Q_DECLARE_METATYPE(WaitReason)
Q_DECLARE_METATYPE(RemindPause)

class TestRemindDecision : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decide_data()
    {
        QTest::addColumn<bool>("due");
        QTest::addColumn<qint64>("idle");    // -1: cannot tell
        QTest::addColumn<qint64>("absent");  // locked, screen saver, asleep
        QTest::addColumn<int>("fullScreen"); // -1, 0, 1
        QTest::addColumn<int>("dnd");        // -1, 0, 1
        QTest::addColumn<int>("pauseLeft");  // seconds the pause still runs; 0 ends now; none below -1000
        QTest::addColumn<bool>("settingsOpen");
        QTest::addColumn<int>("breakMinutes");
        QTest::addColumn<bool>("waitFullScreen");
        QTest::addColumn<bool>("waitDnd");
        QTest::addColumn<RemindAction>("action");
        QTest::addColumn<WaitReason>("reason");

        // Any value at or below -1000 leaves pausedUntil unset in decide(), so this stands for "no
        // pause at all".
        constexpr int NoPause = -100000;
        const auto Count = RemindAction::Count;
        const auto Show = RemindAction::Show;
        const auto Wait = RemindAction::Wait;
        const auto Again = RemindAction::StartAgain;
        const auto None = WaitReason::None;

        // At the keyboard, nothing in the way: today's clock.
        QTest::newRow("not due, at work")
            << false << 3ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Count << None;
        // Three seconds without input is far from both the break length and the one-minute wait,
        // so a due reminder shows.
        QTest::newRow("due, at work") << true << 3ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Show
                                      << None;
        // When idle time, full screen and do-not-disturb are all unknown, nothing holds the
        // reminder back.
        QTest::newRow("due, desktop tells nothing")
            << true << -1ll << 0ll << -1 << -1 << NoPause << false << 5 << true << true << Show << None;
        QTest::newRow("not due, desktop tells nothing")
            << false << -1ll << 0ll << -1 << -1 << NoPause << false << 5 << true << true << Count << None;

        // Natural breaks.
        QTest::newRow("away the break length")
            << false << 300ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Again << None;
        // The break length is breakMinutes * 60, here 300 seconds. Idle 300 starts the count
        // again, and 299 only keeps counting, so the bound is inclusive.
        QTest::newRow("away a second short")
            << false << 299ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Count << None;
        // A full break wins over a due reminder: the count starts again instead of showing.
        QTest::newRow("due and away the break length")
            << true << 300ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Again << None;
        QTest::newRow("break of 3 minutes")
            << false << 180ll << 0ll << 0 << 0 << NoPause << false << 3 << true << true << Again << None;
        QTest::newRow("break of 10, away 9 minutes")
            << false << 540ll << 0ll << 0 << 0 << NoPause << false << 10 << true << true << Count << None;
        // A break length of 0 turns natural breaks off, so even an hour without input only counts.
        QTest::newRow("breaks off, away an hour")
            << false << 3600ll << 0ll << 0 << 0 << NoPause << false << 0 << true << true << Count << None;
        // Time locked or under the screen saver counts toward a break just as idle time does.
        QTest::newRow("locked for the break")
            << false << 0ll << 300ll << 0 << 0 << NoPause << false << 5 << true << true << Again << None;
        // Absence alone reaches the break here: 1200 >= 300, though idle is only 2 seconds.
        QTest::newRow("asleep 20 minutes")
            << false << 2ll << 1200ll << 0 << 0 << NoPause << false << 5 << true << true << Again << None;
        QTest::newRow("asleep 4 minutes")
            << false << 2ll << 240ll << 0 << 0 << NoPause << false << 5 << true << true << Count << None;
        QTest::newRow("breaks off, asleep 20 minutes, due")
            << true << 2ll << 1200ll << 0 << 0 << NoPause << false << 0 << true << true << Show << None;
        // Absence still counts as a break when idle time cannot be read.
        QTest::newRow("asleep, idle unknown")
            << false << -1ll << 1200ll << -1 << -1 << NoPause << false << 5 << true << true << Again << None;
        // A film: no input for long, but nobody is resting the eyes.
        QTest::newRow("film, no input 10 minutes")
            << false << 600ll << 0ll << 1 << 0 << NoPause << false << 5 << true << true << Count << None;
        // Time absent counts as rest even under full screen, while idle time under full screen
        // does not.
        QTest::newRow("film while locked")
            << false << 600ll << 600ll << 1 << 0 << NoPause << false << 5 << true << true << Again << None;
        // An unknown full-screen state counts as not full screen, so 600 seconds idle is a break.
        QTest::newRow("full screen unknown, no input 10 minutes")
            << false << 600ll << 0ll << -1 << 0 << NoPause << false << 5 << true << true << Again << None;

        // A due reminder waits, for the first reason that holds.
        QTest::newRow("due, film") << true << 600ll << 0ll << 1 << 0 << NoPause << false << 5 << true << true << Wait
                                   << WaitReason::FullScreen;
        // Full screen holds a due reminder even when input is recent.
        QTest::newRow("due, full screen, typing")
            << true << 0ll << 0ll << 1 << 0 << NoPause << false << 5 << true << true << Wait << WaitReason::FullScreen;
        // With waitFullScreen off, full screen no longer holds the reminder.
        QTest::newRow("due, full screen, not waited for")
            << true << 0ll << 0ll << 1 << 0 << NoPause << false << 5 << false << true << Show << None;
        // An unknown full-screen state never holds a due reminder.
        QTest::newRow("due, full screen unknown")
            << true << 0ll << 0ll << -1 << 0 << NoPause << false << 5 << true << true << Show << None;
        QTest::newRow("due, do-not-disturb") << true << 0ll << 0ll << 0 << 1 << NoPause << false << 5 << true << true
                                             << Wait << WaitReason::DoNotDisturb;
        QTest::newRow("due, do-not-disturb, not waited for")
            << true << 0ll << 0ll << 0 << 1 << NoPause << false << 5 << true << false << Show << None;
        QTest::newRow("due, do-not-disturb unknown")
            << true << 0ll << 0ll << 0 << -1 << NoPause << false << 5 << true << true << Show << None;
        // With breaks on, a due reminder waits once input has stopped for 60 seconds. The next row
        // shows that 59 seconds still shows it.
        QTest::newRow("due, no input for a minute")
            << true << 60ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Wait << WaitReason::Away;
        QTest::newRow("due, no input for 59 s")
            << true << 59ll << 0ll << 0 << 0 << NoPause << false << 5 << true << true << Show << None;
        // With breaks off, the wait for the user's return does not apply: 240 seconds idle still
        // shows.
        QTest::newRow("due, no input 4 minutes, breaks off")
            << true << 240ll << 0ll << 0 << 0 << NoPause << false << 0 << true << true << Show << None;
        QTest::newRow("due, paused") << true << 0ll << 0ll << 0 << 0 << 600 << false << 5 << true << true << Wait
                                     << WaitReason::Paused;
        QTest::newRow("not due, paused") << false << 0ll << 0ll << 0 << 0 << 600 << false << 5 << true << true << Count
                                         << None;
        // A pause whose end equals now counts as over, so the reminder shows.
        QTest::newRow("due, pause ends now")
            << true << 0ll << 0ll << 0 << 0 << 0 << false << 5 << true << true << Show << None;
        QTest::newRow("due, pause ended")
            << true << 0ll << 0ll << 0 << 0 << -60 << false << 5 << true << true << Show << None;
        // A pause comes first among the reasons, ahead of full screen and do-not-disturb.
        QTest::newRow("due, paused, film, do-not-disturb")
            << true << 0ll << 0ll << 1 << 1 << 600 << false << 5 << true << true << Wait << WaitReason::Paused;
        // A full break while paused still starts the count again rather than waiting.
        QTest::newRow("paused and resting")
            << true << 400ll << 0ll << 0 << 0 << 600 << false << 5 << true << true << Again << None;
        QTest::newRow("due, settings open")
            << true << 0ll << 0ll << 0 << 0 << NoPause << true << 5 << true << true << Wait << WaitReason::SettingsOpen;
        // Full screen is named ahead of do-not-disturb when both hold.
        QTest::newRow("due, film and do-not-disturb")
            << true << 0ll << 0ll << 1 << 1 << NoPause << false << 5 << true << true << Wait << WaitReason::FullScreen;
    }
    void decide()
    {
        QFETCH(bool, due);
        QFETCH(qint64, idle);
        QFETCH(qint64, absent);
        QFETCH(int, fullScreen);
        QFETCH(int, dnd);
        QFETCH(int, pauseLeft);
        QFETCH(bool, settingsOpen);
        QFETCH(int, breakMinutes);
        QFETCH(bool, waitFullScreen);
        QFETCH(bool, waitDnd);
        QFETCH(RemindAction, action);
        QFETCH(WaitReason, reason);

        RemindSituation s;
        s.now = Now;
        s.due = due;
        s.idleSeconds = Seconds(idle);
        s.absentSeconds = absent;
        s.fullScreen = Answer(fullScreen);
        s.doNotDisturb = Answer(dnd);
        // A pause is set only for rows above the no-pause value. pauseLeft 0 and -60 give ends at
        // or before now.
        if (pauseLeft > -1000)
            s.pausedUntil = Now.addSecs(pauseLeft);
        s.settingsOpen = settingsOpen;
        // The rules take the break length in seconds. The minutes are widened to qint64 before
        // multiplying.
        const RemindDecision d = DecideReminder(s, RemindRules{qint64(breakMinutes) * 60, waitFullScreen, waitDnd});
        QCOMPARE(d.action, action);
        QCOMPARE(d.reason, reason);
    }

    void tip_data()
    {
        QTest::addColumn<RemindAction>("action");
        QTest::addColumn<WaitReason>("reason");
        QTest::addColumn<QDateTime>("pausedUntil");
        QTest::addColumn<QString>("tip");
        // An invalid QDateTime means no pause is set.
        const QDateTime none;
        QTest::newRow("counting") << RemindAction::Count << WaitReason::None << none << Tip("下次提醒：15:05");
        QTest::newRow("paused till today")
            << RemindAction::Count << WaitReason::None << Now.addSecs(1800) << Tip("提醒暂停到 14:30");
        // A pause ending at midnight of the next day is shown with tomorrow's word before the
        // time.
        QTest::newRow("paused till tomorrow")
            << RemindAction::Wait << WaitReason::Paused << QDateTime(QDate(2026, 12, 14), QTime(0, 0))
            << Tip("提醒暂停到明天 00:00");
        // A pause ending exactly now is over, and the tip falls back to the next reminder time.
        QTest::newRow("pause over") << RemindAction::Count << WaitReason::None << Now << Tip("下次提醒：15:05");
        QTest::newRow("full screen") << RemindAction::Wait << WaitReason::FullScreen << none
                                     << Tip("全屏窗口退出后提醒");
        QTest::newRow("do-not-disturb") << RemindAction::Wait << WaitReason::DoNotDisturb << none
                                        << Tip("免打扰结束后提醒");
        QTest::newRow("away") << RemindAction::Wait << WaitReason::Away << none << Tip("等你回来再提醒");
        // With the settings open, the tip names the next reminder time and gives no wait reason.
        QTest::newRow("settings open") << RemindAction::Wait << WaitReason::SettingsOpen << none
                                       << Tip("下次提醒：15:05");
    }
    void tip()
    {
        QFETCH(RemindAction, action);
        QFETCH(WaitReason, reason);
        QFETCH(QDateTime, pausedUntil);
        QFETCH(QString, tip);
        // The next reminder is 15:05 on Now's date. The pause end and Now are both passed in, so
        // the tip can judge whether the pause still runs and on which day it ends.
        const QString text = ReminderTip(QDateTime(Now.date(), QTime(15, 5)), {action, reason}, pausedUntil, Now);
        QCOMPARE(text, tip);
        // The tray limits how long its text may be, so every tip must fit within TrayTipMaxLength.
        QVERIFY(text.size() <= TrayTipMaxLength);
    }

    void nextReminderTip_data()
    {
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<QString>("tip");
        // Seconds are cut off, not rounded: 14:05:59 reads as 14:05.
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 13), QTime(14, 5, 59)) << Tip("下次提醒：14:05");
        // Hours and minutes are padded to two digits.
        QTest::newRow("single digits") << QDateTime(QDate(2027, 1, 2), QTime(3, 4)) << Tip("下次提醒：03:04");
        QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << Tip("下次提醒：00:00");
        // With no next reminder, the tip is the bare name with no separator.
        QTest::newRow("none") << QDateTime() << QStringLiteral("Quellmor电脑版");
    }
    void nextReminderTip()
    {
        QFETCH(QDateTime, next);
        QFETCH(QString, tip);
        QCOMPARE(NextReminderTip(next), tip);
    }

    // The tip written at every wake names the minute of the next reminder's
    // time: the same within a minute, the new one as the time moves on or
    // back, or goes away.
    void tipWriterFollowsTheMinute()
    {
        // The writer is kept across calls, so each step is checked against the tip it wrote
        // before.
        ReminderTipWriter writer;
        const RemindDecision none{};
        const auto at = [](int h, int m, int s, int ms = 0) {
            return QDateTime(QDate(2026, 12, 13), QTime(h, m, s, ms));
        };
        // 14:05:59.999 stays in the same minute. 14:06:00 moves to a new minute, and 14:05:30
        // moves back to the earlier one. An invalid time gives the bare name, and 15:05:01 reads
        // as 15:05.
        const QList<std::pair<QDateTime, QString>> steps = {
            {at(14, 5, 0), Tip("下次提醒：14:05")},  {at(14, 5, 59, 999), Tip("下次提醒：14:05")},
            {at(14, 6, 0), Tip("下次提醒：14:06")},  {at(14, 5, 30), Tip("下次提醒：14:05")},
            {QDateTime(), QStringLiteral("Quellmor电脑版")}, {at(15, 5, 1), Tip("下次提醒：15:05")},
        };
        // Each step passes an empty decision, no pause and a now of 13:00, so only the next time
        // changes.
        for (const auto &[next, tip] : steps)
            QCOMPARE(writer.tipFor(next, none, QDateTime(), at(13, 0, 0)), tip);
    }

    // The tip in English: the pieces joined with their spaces, the day of a
    // pause in English, and still within the tray's length.
    void tipInEnglish_data()
    {
        QTest::addColumn<RemindAction>("action");
        QTest::addColumn<WaitReason>("reason");
        QTest::addColumn<QDateTime>("pausedUntil");
        QTest::addColumn<QString>("tip");
        const QDateTime none;
        QTest::newRow("counting") << RemindAction::Count << WaitReason::None << none
                                  << "Quellmor - next reminder: 15:05";
        QTest::newRow("paused till today") << RemindAction::Count << WaitReason::None << Now.addSecs(1800)
                                           << "Quellmor - reminders paused until 14:30";
        QTest::newRow("paused till tomorrow")
            << RemindAction::Wait << WaitReason::Paused << QDateTime(QDate(2026, 12, 14), QTime(0, 0))
            << "Quellmor - reminders paused until tomorrow 00:00";
        // A pause ending more than a day ahead is shown with the month's short name and the day.
        QTest::newRow("paused for days") << RemindAction::Wait << WaitReason::Paused
                                         << QDateTime(QDate(2026, 12, 16), QTime(9, 30))
                                         << "Quellmor - reminders paused until Dec 16 09:30";
        QTest::newRow("do-not-disturb") << RemindAction::Wait << WaitReason::DoNotDisturb << none
                                        << "Quellmor - reminds when do-not-disturb ends";
    }
    void tipInEnglish()
    {
        QFETCH(RemindAction, action);
        QFETCH(WaitReason, reason);
        QFETCH(QDateTime, pausedUntil);
        QFETCH(QString, tip);
        // UseLanguage reports whether the switch worked. If it failed, the English texts below
        // would not be reached.
        QVERIFY(UseLanguage(Language::English));
        const QString text = ReminderTip(QDateTime(Now.date(), QTime(15, 5)), {action, reason}, pausedUntil, Now);
        // Chinese is set again before the check. A failed QCOMPARE returns from the test at once,
        // and without this step English would stay for the tests after it.
        UseLanguage(Language::Chinese);
        QCOMPARE(text, tip);
        QVERIFY(text.size() <= TrayTipMaxLength);
    }

    void pauseEnd_data()
    {
        QTest::addColumn<RemindPause>("pause");
        QTest::addColumn<QDateTime>("chosen");
        QTest::addColumn<QDateTime>("end");
        const QDate day(2026, 12, 31);
        QTest::newRow("30 minutes") << RemindPause::HalfHour << QDateTime(day, QTime(9, 0))
                                    << QDateTime(day, QTime(9, 30));
        QTest::newRow("1 hour") << RemindPause::OneHour << QDateTime(day, QTime(9, 10, 5))
                                << QDateTime(day, QTime(10, 10, 5));
        // Two hours from 23:00 on the year's last day crosses both the date and the year.
        QTest::newRow("2 hours over midnight")
            << RemindPause::TwoHours << QDateTime(day, QTime(23, 0)) << QDateTime(QDate(2027, 1, 1), QTime(1, 0));
        // UntilTomorrow ends at midnight of the next day, whatever the hour it is chosen.
        QTest::newRow("tomorrow, morning")
            << RemindPause::UntilTomorrow << QDateTime(day, QTime(8, 0)) << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        QTest::newRow("tomorrow, last second") << RemindPause::UntilTomorrow << QDateTime(day, QTime(23, 59, 59))
                                               << QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    }
    void pauseEnd()
    {
        QFETCH(RemindPause, pause);
        QFETCH(QDateTime, chosen);
        QFETCH(QDateTime, end);
        QCOMPARE(PauseEnd(pause, chosen), end);
        // Checked at the moment it was chosen, every computed pause end is still in force.
        QVERIFY(PauseHolds(end, chosen));
        // Every pause these choices make survives the stored read-back unchanged.
        QCOMPARE(StoredPauseEnd(end, chosen), end); // every pause reads back
    }

    void storedPause_data()
    {
        QTest::addColumn<int>("ahead"); // seconds from now; INT_MIN: nothing stored
        QTest::addColumn<bool>("kept");
        // INT_MIN marks "nothing stored", so decide nothing is placed in the optional.
        QTest::newRow("nothing stored") << std::numeric_limits<int>::min() << false;
        QTest::newRow("installed value, long past") << -400000000 << false;
        // An end a second past, or exactly now, reads back invalid.
        QTest::newRow("ended a second ago") << -1 << false;
        QTest::newRow("ends now") << 0 << false;
        QTest::newRow("20 minutes ahead") << 1200 << true;
        // 86400 seconds ahead is kept, but 93600 (26 hours) is dropped, so the furthest accepted
        // end lies between them.
        QTest::newRow("a day ahead") << 86400 << true;
        QTest::newRow("26 hours ahead: clock set back") << 26 * 3600 << false;
    }
    void storedPause()
    {
        QFETCH(int, ahead);
        QFETCH(bool, kept);
        std::optional<QDateTime> stored;
        // Only a real offset becomes a stored end; the marker leaves the optional empty.
        if (ahead != std::numeric_limits<int>::min())
            stored = Now.addSecs(ahead);
        const QDateTime end = StoredPauseEnd(stored, Now);
        // A dropped pause reads back as an invalid QDateTime. A kept one must equal what was
        // stored.
        QCOMPARE(end.isValid(), kept);
        if (kept)
            QCOMPARE(end, *stored);
    }
};

// The tests need no windows, so the main runs without a GUI application.
QTEST_GUILESS_MAIN(TestRemindDecision)
#include "tst_reminddecision.moc"
