/*
 * Tests the ini store and the user settings read through it, each test in a fresh temporary
 * folder. Reading a missing or empty key writes the default back into the file, while
 * `LoadUserSettings` only reads. A folder that cannot be written makes the store work on a copy in
 * the user folder, seeded from the installed file. `userSettingsFallBack` checks how each basec
 * value is parsed, clamped or replaced by its default.
 */
#include "core/rwini.h"
#include "core/settings.h"
#include "support/testfolder.h"

#include <QFile>
#include <QTest>

class TestRwini : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readWritesTheDefaultBack()
    {
        TestFolder folder;
        folder.write("config.ini", "[basec]\r\nnexts=\r\n");
        Rwini ini(folder.path());
        QCOMPARE(ini.IniPath("config"), folder.path() + "/config.ini");
        // Missing key and empty value look alike: the default is written and returned.
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QString());
        QCOMPARE(ini.ReadIni("basec", "nexts", "3"), QStringLiteral("3"));
        // The existing key is filled in where it stands, and the new key is appended after it. The
        // file's CRLF line ends are kept.
        QCOMPARE(folder.read("config.ini"), QByteArray("[basec]\r\nnexts=3\r\ndelay=\r\n"));
    }

    void writeCreatesFileSectionAndKey()
    {
        TestFolder folder;
        Rwini ini(folder.path());
        // No file existed yet; the write creates the file, the section and the key, and reports
        // success.
        QVERIFY(ini.WriteIni("runlog", "downdata", "2026/12/13 9:00:00"));
        QVERIFY(ini.WriteIni("basec", "delay", "5"));
        QCOMPARE(ini.ReadIni("runlog", "downdata", ""), QStringLiteral("2026/12/13 9:00:00"));
        // Section and key names match regardless of case.
        QCOMPARE(ini.ReadIni("BASEC", "DELAY", ""), QStringLiteral("5"));
        // Every value is seen at once by the next read, through another store too.
        Rwini other(folder.path());
        // A second store on the same folder reads the value, so writes reach the disk and are not
        // only held in memory.
        QCOMPARE(other.ReadIni("basec", "delay", ""), QStringLiteral("5"));
    }

    void readOnlyFolderUsesAUserCopy()
    {
        TestFolder installed;
        TestFolder user;
        installed.write("config.ini", "[basec]\r\ndelay=7\r\n");
        QFile::setPermissions(installed.file("config.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(installed.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Some users, such as root, can write to a folder whatever its permissions, and then the
        // copy would never be used.
        if (QFileInfo(installed.path()).isWritable())
            QSKIP("running with rights that ignore folder permissions");

        Rwini ini(installed.path(), user.path());
        QVERIFY(ini.usesUserCopy());
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("7")); // seeded from the installed file
        QVERIFY(ini.WriteIni("basec", "delay", "9"));
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("9"));
        // The write lands in the user folder's copy, and the installed file still holds 7.
        QCOMPARE(user.read("config.ini"), QByteArray("[basec]\r\ndelay=9\r\n"));
        QFile::setPermissions(installed.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(installed.read("config.ini"), QByteArray("[basec]\r\ndelay=7\r\n"));
    }

    void userSettingsFallBack_data()
    {
        QTest::addColumn<QByteArray>("basec");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<bool>("wstart");
        QTest::addColumn<bool>("minop");
        QTest::addColumn<bool>("autohide");
        // The keys whose values could not be used and were replaced by their defaults. The
        // defaults shown here are delay 5, nexts 1, wstart false, minop true and autohide true.
        QTest::addColumn<QStringList>("fellBack");
        QTest::newRow("valid") << QByteArray("delay=10\nnexts=3\nwstart=True\nminop=false\nautohide=0\n") << 10 << 3
                               << true << false << false << QStringList();
        // Flags accept -1, 1 and 0 as well as true and false in any case.
        QTest::newRow("numbers as flags") << QByteArray("delay=3\nnexts=5\nwstart=-1\nminop=1\nautohide=0\n") << 3 << 5
                                          << true << true << false << QStringList();
        QTest::newRow("all empty") << QByteArray("delay=\nnexts=\nwstart=\nminop=\nautohide=\n") << 5 << 1 << false
                                   << true << true << QStringList{"delay", "nexts", "wstart", "minop", "autohide"};
        // "1x" is rejected as a whole rather than read as 1, and "yes" is not taken as a flag.
        QTest::newRow("garbage") << QByteArray("delay=abc\nnexts=1x\nwstart=yes\nminop=True\nautohide=True\n") << 5 << 1
                                 << false << true << true << QStringList{"delay", "nexts", "wstart"};
        // Numbers out of range are clamped, not reported as fallbacks: 600 becomes 546, and 0
        // becomes 1.
        QTest::newRow("out of range") << QByteArray("delay=600\nnexts=0\nwstart=False\nminop=True\nautohide=True\n")
                                      << 546 << 1 << false << true << true << QStringList();
        // -5 is clamped up to 1 and 2000000 down to 596523, again without counting as fallbacks.
        QTest::newRow("negative and huge")
            << QByteArray("delay=-5\nnexts=2000000\nwstart=False\nminop=True\nautohide=True\n") << 1 << 596523 << false
            << true << true << QStringList();
    }
    void userSettingsFallBack()
    {
        QFETCH(QByteArray, basec);
        QFETCH(int, delay);
        QFETCH(int, nexts);
        QFETCH(bool, wstart);
        QFETCH(bool, minop);
        QFETCH(bool, autohide);
        QFETCH(QStringList, fellBack);
        TestFolder folder;
        // These files use bare "\n" line ends, unlike the CRLF files above.
        folder.write("config.ini", "[basec]\n" + basec);
        Rwini ini(folder.path());
        AppState state;
        QCOMPARE(LoadUserSettings(ini, state), fellBack);
        QCOMPARE(state.DelayMinutes, delay);
        QCOMPARE(state.RemindHours, nexts);
        QCOMPARE(state.AutoStart, wstart);
        QCOMPARE(state.MinimizeToTray, minop);
        QCOMPARE(state.AutoHidePopup, autohide);
        // The file keeps what it had.
        QCOMPARE(folder.read("config.ini"), "[basec]\n" + basec);
    }
};

QTEST_GUILESS_MAIN(TestRwini)
#include "test_rwini.moc"
