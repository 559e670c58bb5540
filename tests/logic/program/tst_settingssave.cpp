/*
 * Tests what the settings dialog shows for autostart and what saving it writes, using a fake
 * autostart entry, a temporary folder's config.ini read and written through Rwini, and an
 * AppState. The shown case checks that the autostart box is on only when the stored flag and the
 * entry agree, and that showing never touches the entry. The autostart table crosses the entry
 * before the save, the choice, and a refused or stuck entry, then checks the calls made, the
 * stored wstart text, the state and any message. The last case checks that every chosen field
 * lands in both the state and the file, byte for byte.
 */
#include "logic/program/settingssave.h"
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/testfolder.h"

#include <QTest>

// What saving the settings dialog does: the session's autostart entry first,
// then the state and config.ini together.
class TestSettingsSave : public QObject
{
    Q_OBJECT

private slots:
    // Start with the system shows as on only when the file and the entry
    // agree.
    void shown_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("shown");
        // Only the row where both are true shows on; a stored true with no entry, or an entry with
        // a stored false, both show off.
        QTest::newRow("both on") << true << true << true;
        QTest::newRow("file on, no entry") << true << false << false;
        QTest::newRow("entry, file off") << false << true << false;
        QTest::newRow("both off") << false << false << false;
    }
    void shown()
    {
        QFETCH(bool, stored);
        QFETCH(bool, entry);
        FakeAutostart autostart;
        autostart.registered = entry;
        UserSettings settings;
        settings.AutoStart = stored;
        settings.GoalMinutes = 15;
        // expected is a copy of the input, so the equality below also checks that GoalMinutes and
        // every other field pass through unchanged and only AutoStart may differ.
        UserSettings expected = settings;
        QFETCH(bool, shown);
        expected.AutoStart = shown;
        QVERIFY(SettingsShown(settings, autostart) == expected);
        // Showing only reads the entry: neither register nor unregister may be called.
        QCOMPARE(autostart.registerCalls + autostart.unregisterCalls, 0);
    }

    void autostart_data()
    {
        QTest::addColumn<bool>("entryBefore");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("stuck");
        QTest::addColumn<bool>("entryAfter");
        QTest::addColumn<int>("registerCalls");
        QTest::addColumn<int>("unregisterCalls");
        QTest::addColumn<QString>("wstart"); // stored, and so in the state
        QTest::addColumn<bool>("told");

        // The save always calls register when the choice is on and unregister when it is off, even
        // when the entry already matches, as the kept rows show with one call each.
        QTest::newRow("start with system") << false << true << false << false << true << 1 << 0 << "True" << false;
        QTest::newRow("kept on") << true << true << false << false << true << 1 << 0 << "True" << false;
        QTest::newRow("start by hand") << true << false << false << false << false << 0 << 1 << "False" << false;
        QTest::newRow("kept off") << false << false << false << false << false << 0 << 1 << "False" << false;
        // What cannot be done is stored as the entry is, and told.
        QTest::newRow("entry cannot be written")
            << false << true << true << false << false << 1 << 0 << "False" << true;
        // stuck makes unregister fail, so the entry stays, wstart is stored as True to match it,
        // and a problem is reported.
        QTest::newRow("entry cannot be removed") << true << false << false << true << true << 0 << 1 << "True" << true;
        // Even with no entry to remove, unregister is still called; being stuck, it reports
        // failure, so a problem is told although the entry is already off.
        QTest::newRow("none to remove, refused")
            << false << false << false << true << false << 0 << 1 << "False" << true;
    }
    void autostart()
    {
        QFETCH(bool, entryBefore);
        QFETCH(bool, choice);
        TestFolder folder;
        folder.write(QStringLiteral("config.ini"),
                     "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n");
        Rwini ini(folder.path());
        FakeAutostart entry;
        entry.registered = entryBefore;
        QFETCH(bool, refuse);
        QFETCH(bool, stuck);
        entry.refuse = refuse;
        entry.stuck = stuck;
        AppState state;
        UserSettings chosen;
        chosen.AutoStart = choice;

        // An empty string means the save went through; otherwise it holds the message to show.
        const QString problem = SaveChosenSettings(chosen, state, ini, entry);
        QTEST(entry.registered, "entryAfter");
        QTEST(entry.registerCalls, "registerCalls");
        QTEST(entry.unregisterCalls, "unregisterCalls");
        // The same expected text is checked against the file and, through BoolText, against the
        // state, so the two must agree.
        QTEST(ini.PeekIni(QStringLiteral("basec"), QStringLiteral("wstart")), "wstart");
        QTEST(DateText::BoolText(state.AutoStart), "wstart");
        QTEST(!problem.isEmpty(), "told");
        // Any message must contain the fixed phrase checked for here.
        QVERIFY(problem.isEmpty() || problem.contains(QStringLiteral("开机启动")));
    }

    // Every choice goes into the state and the file together: what the next
    // start reads is what the state holds now. Keys the file lacked are
    // added in the dialog's order, after those it had.
    void stateAndFileTogether()
    {
        TestFolder folder;
        // CRLF line endings and a second section are used to check that the rewrite keeps both.
        folder.write(QStringLiteral("config.ini"),
                     "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n"
                     "[runtime]\r\nusetime=7\r\n");
        Rwini ini(folder.path());
        FakeAutostart entry;
        AppState state;
        // ChartSeconds is outside the chosen settings, so it shows whether the save leaves the
        // rest of the state alone.
        state.ChartSeconds = 42;
        UserSettings chosen;
        chosen.DelayMinutes = 12;
        chosen.RemindHours = 3;
        chosen.MinimizeToTray = false;
        chosen.AutoHidePopup = false;
        chosen.BreakMinutes = 10;
        chosen.WaitFullScreen = false;
        chosen.WaitDoNotDisturb = false;
        chosen.WaitInCall = false;
        chosen.GoalMinutes = 20;
        chosen.MicroMinutes = 15;
        chosen.MicroSeconds = 30;
        chosen.Language = QStringLiteral("en");

        QCOMPARE(SaveChosenSettings(chosen, state, ini, entry), QString());
        // Only the UserSettings part of the state is compared with the choice.
        QVERIFY(static_cast<const UserSettings &>(state) == chosen);
        QCOMPARE(state.ChartSeconds, 42); // the rest of the state is left alone
        UserSettings read;
        // LoadUserSettings returns its problems as a list; an empty one means every key was read
        // back.
        QCOMPARE(LoadUserSettings(ini, read), QStringList());
        QVERIFY(read == chosen);
        QFile file(folder.path() + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Existing keys keep their places with new values; breakmin through lang are appended
        // after autohide; warnbefore is written as False though it was never set here; [runtime]
        // is left untouched.
        QCOMPARE(file.readAll(),
                 QByteArray("[basec]\r\ndelay=12\r\nnexts=3\r\nwstart=False\r\nminop=False\r\n"
                            "autohide=False\r\nbreakmin=10\r\nfullwait=False\r\ndndwait=False\r\ncallwait=False\r\n"
                            "mubiao=20\r\nmicromin=15\r\nmicrosec=30\r\nwarnbefore=False\r\nlang=en\r\n"
                            "[runtime]\r\nusetime=7\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsSave)
#include "tst_settingssave.moc"
