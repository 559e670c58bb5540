/*
 * Tests Rwini, a store for config.ini in a given folder. Reads return and write back defaults, and
 * writes create what is missing. A store given a second folder copies a read-only installed file
 * there. Failed reads or writes leave the file's bytes alone and keep values in memory, and the
 * store reports through its problem handler once per spell of failure. Each test builds a fresh
 * TestFolder or FullDisk and a new store; Told is attached after construction, so it only sees
 * problems from later reads and writes.
 */
#include "state/rwini.h"
#include "support/fulldisk.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Records what the store tells the user.
struct Told
{
    // Kept in the order received; tests check its size to show that a failure is reported once and
    // not on every write.
    QStringList messages;
    void attach(Rwini &ini)
    {
        // The lambda captures this, so the Told must stay alive for as long as the store may still
        // report a problem.
        ini.setProblemHandler([this](const QString &m) { messages << m; });
    }
};

// The wildcard matches the hidden temporaries a write leaves beside config.ini; an empty list
// after a write or a failed write shows none survived.
QStringList Leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".config.ini.quellmor-tmp-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestRwini : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The file starts with nexts empty and no delay. After the two reads, nexts=3 is filled in
    // where it stood and delay= is added at the end of the section, keeping the CR LF endings.
    void readWritesTheDefaultBack()
    {
        TestFolder folder;
        folder.write("config.ini", "[basec]\r\nnexts=\r\n");
        Rwini ini(folder.path());
        // IniPath joins the folder, a slash, the given name and ".ini".
        QCOMPARE(ini.IniPath("config"), folder.path() + "/config.ini");
        // Missing key and empty value look alike: the default is written and returned.
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QString());
        QCOMPARE(ini.ReadIni("basec", "nexts", "3"), QStringLiteral("3"));
        QCOMPARE(folder.read("config.ini"), QByteArray("[basec]\r\nnexts=3\r\ndelay=\r\n"));
    }

    void writeCreatesFileSectionAndKey()
    {
        TestFolder folder;
        Rwini ini(folder.path());
        // The folder starts empty, so this first write must create both the file and the section.
        QVERIFY(ini.WriteIni("runlog", "downdata", "2026/12/13 9:00:00"));
        QVERIFY(ini.WriteIni("basec", "delay", "5"));
        QCOMPARE(ini.ReadIni("runlog", "downdata", ""), QStringLiteral("2026/12/13 9:00:00"));
        // Section and key lookup ignore letter case: BASEC/DELAY finds the value written as
        // basec/delay.
        QCOMPARE(ini.ReadIni("BASEC", "DELAY", ""), QStringLiteral("5"));
        // Every value is seen at once by the next read, through another store too.
        Rwini other(folder.path());
        // A second store on the same folder must see the value, so the first store cannot be
        // holding writes back in memory.
        QCOMPARE(other.ReadIni("basec", "delay", ""), QStringLiteral("5"));
    }

    void readOnlyFolderUsesAUserCopy()
    {
        TestFolder installed;
        TestFolder user;
        installed.write("config.ini", "[basec]\r\ndelay=7\r\n");
        QFile::setPermissions(installed.file("config.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Only read and execute stay for the owner, so no file can be created or replaced in the
        // folder; a user whose rights ignore this skips the test.
        QFile::setPermissions(installed.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(installed.path()).isWritable())
            QSKIP("running with rights that ignore folder permissions");

        // The second folder receives the user copy when the first cannot be written.
        Rwini ini(installed.path(), user.path());
        QVERIFY(ini.usesUserCopy());
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("7")); // seeded from the installed file
        QVERIFY(ini.WriteIni("basec", "delay", "9"));
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("9"));
        QCOMPARE(user.read("config.ini"), QByteArray("[basec]\r\ndelay=9\r\n"));
        // The owner's write right comes back first; the installed file must still read delay=7,
        // proving the write went only to the user copy.
        QFile::setPermissions(installed.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(installed.read("config.ini"), QByteArray("[basec]\r\ndelay=7\r\n"));
    }

    void fullDiskLeavesTheFileAndTellsOnce()
    {
        FullDisk disk;
        if (!disk.available())
            QSKIP(qPrintable(disk.reason()));
        // Two sections, so the two failed writes change values in different sections, and the file
        // saved after recovery must hold both.
        const QByteArray before = "[basec]\r\ndelay=5\r\n[runtime]\r\nusetime=100\r\n";
        QFile f(disk.path() + "/config.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
        f.close();
        Rwini ini(disk.path());
        Told told;
        told.attach(ini);
        // The disk fills only after the store is built and Told attached, so only the writes below
        // meet the full disk.
        disk.fill();

        QVERIFY(!ini.WriteIni("basec", "delay", "9"));
        // A second failed write in the same spell adds no second message; the size check below
        // proves it.
        QVERIFY(!ini.WriteIni("runtime", "usetime", "160"));
        QVERIFY(!ini.healthy());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // exactly as it was
        f.close();
        // A failed write must not leave its temporary behind.
        QCOMPARE(Leftovers(disk.path()), QStringList());
        QCOMPARE(told.messages.size(), 1); // once, not for every write
        QVERIFY(told.messages.first().contains(QDir::toNativeSeparators(disk.path() + "/config.ini")));
        QVERIFY(told.messages.first().contains(QStringLiteral("磁盘空间不足")));
        // The run goes on with what it wrote.
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("9"));

        // Space again: the next write saves everything kept in memory.
        disk.free();
        // A write to a third key also saves delay=9 and usetime=160, which were held only in
        // memory; the fresh store below reads all three from disk.
        QVERIFY(ini.WriteIni("runlog", "downdata", "2026/12/13 9:00:00"));
        QVERIFY(ini.healthy());
        // The second message reports that saving works again.
        QCOMPARE(told.messages.size(), 2); // and that it is saved again
        QCOMPARE(told.messages.last(), QStringLiteral("设置文件又能保存了，先前的设置和使用统计已补存。"));
        Rwini fresh(disk.path());
        QCOMPARE(fresh.ReadIni("basec", "delay", ""), QStringLiteral("9"));
        QCOMPARE(fresh.ReadIni("runtime", "usetime", ""), QStringLiteral("160"));
        QCOMPARE(fresh.ReadIni("runlog", "downdata", ""), QStringLiteral("2026/12/13 9:00:00"));
        QVERIFY(ini.WriteIni("runlog", "downdata", "2026/12/13 9:00:01"));
        // After that recovery, further successful writes stay silent.
        QCOMPARE(told.messages.size(), 2); // told once
        // A new failure after a success is news again.
        disk.fill();
        // A failure after a success starts a new spell, so the count rises to 3.
        QVERIFY(!ini.WriteIni("basec", "delay", "3"));
        QCOMPARE(told.messages.size(), 3);
    }

    void unreadableFileIsNeverWrittenOver()
    {
        TestFolder folder;
        // A folder at the file's path makes reading the file fail.
        QVERIFY(QDir().mkpath(folder.file("config.ini"))); // a folder where the file should be
        Rwini ini(folder.path());
        Told told;
        told.attach(ini);
        // The default is returned and kept in memory; nothing is written over the folder.
        QCOMPARE(ini.ReadIni("basec", "delay", "5"), QStringLiteral("5")); // installed default, in memory
        // The write is refused, yet the value is kept: the next read returns 7 over the default 5.
        QVERIFY(!ini.WriteIni("basec", "delay", "7"));
        QCOMPARE(ini.ReadIni("basec", "delay", "5"), QStringLiteral("7"));
        QVERIFY(QFileInfo(folder.file("config.ini")).isDir());
        QCOMPARE(told.messages.size(), 1);
        QVERIFY(told.messages.first().contains(QStringLiteral("无法读取")));
        QVERIFY(told.messages.first().contains(QStringLiteral("文件夹")));

        // Once the file can be read, what this run kept is laid over it.
        QVERIFY(QDir(folder.file("config.ini")).removeRecursively());
        // LF line ends and a comment line. The later write adds the kept delay=7 and the new minop
        // at the end of basec, keeping the comment and the LF ends. Unlike the full-disk case, no
        // second message follows.
        folder.write("config.ini", "; hand-written\n[basec]\nnexts=3\n");
        QVERIFY(ini.WriteIni("basec", "minop", "False"));
        QCOMPARE(folder.read("config.ini"), QByteArray("; hand-written\n[basec]\nnexts=3\ndelay=7\nminop=False\n"));
        QCOMPARE(told.messages.size(), 1);
    }

    void fileWithoutReadRights()
    {
        TestFolder folder;
        const QByteArray content = "[basec]\r\ndelay=9\r\nnexts=2\r\n";
        folder.write("config.ini", content);
        // Write right only; the probe open shows whether the user's rights ignore this, and if so
        // the test is skipped.
        QFile::setPermissions(folder.file("config.ini"), QFile::WriteOwner);
        QFile probe(folder.file("config.ini"));
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with rights that ignore file permissions (root)");
        Rwini ini(folder.path());
        Told told;
        told.attach(ini);
        // The file cannot be read, so the default is returned and the write is refused; the file
        // keeps delay=9 and nexts=2 byte for byte.
        QCOMPARE(ini.ReadIni("basec", "delay", "5"), QStringLiteral("5"));
        QVERIFY(!ini.WriteIni("basec", "delay", "6"));
        // The read right comes back so the test itself can read the file.
        QFile::setPermissions(folder.file("config.ini"), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(folder.read("config.ini"), content);
        QCOMPARE(told.messages.size(), 1);
        QVERIFY(told.messages.first().contains(QStringLiteral("没有读取权限")));
    }

    void hugeFileIsSetAside()
    {
        TestFolder folder;
        QByteArray huge = "[basec]\r\ndelay=9\r\n";
        // MaxFileBytes of filler after the header, so the file is over the limit by the header's
        // length.
        huge += QByteArray(int(Rwini::MaxFileBytes), '#');
        folder.write("config.ini", huge);
        Rwini ini(folder.path());
        Told told;
        told.attach(ini);
        // The oversized file is not parsed: its delay=9 is ignored and the default 5 comes back.
        QCOMPARE(ini.ReadIni("basec", "delay", "5"), QStringLiteral("5"));
        // The original is now kept in config.ini.damaged, and a fresh file holds the default
        // delay=5 from the earlier read plus the new usetime.
        QVERIFY(ini.WriteIni("runtime", "usetime", "10"));
        QCOMPARE(folder.read("config.ini"), QByteArray("[basec]\r\ndelay=5\r\n[runtime]\r\nusetime=10\r\n"));
        QCOMPARE(folder.read("config.ini.damaged"), huge); // kept, under another name
        QCOMPARE(told.messages.size(), 1);
        QVERIFY(told.messages.first().contains(QStringLiteral("config.ini.damaged")));
        // A second damaged file does not replace the first one set aside.
        folder.write("config.ini", huge + "more");
        // A second store meets another oversized file. The first config.ini.damaged stays
        // unchanged, and exactly one name of the form config.ini.damaged-* appears beside it.
        Rwini again(folder.path());
        QCOMPARE(again.ReadIni("basec", "delay", "5"), QStringLiteral("5"));
        QCOMPARE(folder.read("config.ini.damaged"), huge);
        QCOMPARE(QDir(folder.path()).entryList({"config.ini.damaged-*"}).size(), 1);
    }

    // Line breaks in a value become spaces and are trimmed. Section or key names with a break,
    // '=', ']' or only spaces are refused, and the file holds nothing afterwards.
    void valuesAndNamesStayOnOneLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("feed date with CR LF") << "runlog"
                                              << "newdata"
                                              << "2026/12/13\r\n"
                                              << true << QByteArray("[runlog]\r\nnewdata=2026/12/13\r\n");
        QTest::newRow("break inside") << "runlog"
                                      << "newdata"
                                      << "a\nb" << true << QByteArray("[runlog]\r\nnewdata=a b\r\n");
        QTest::newRow("key with a break") << "runlog"
                                          << "new\ndata"
                                          << "x" << false << QByteArray();
        QTest::newRow("key with =") << "runlog"
                                    << "a=b"
                                    << "x" << false << QByteArray();
        QTest::newRow("section with ]") << "run]log"
                                        << "k"
                                        << "x" << false << QByteArray();
        QTest::newRow("empty key") << "runlog"
                                   << " "
                                   << "x" << false << QByteArray();
    }
    void valuesAndNamesStayOnOneLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, written);
        QFETCH(QByteArray, file);
        TestFolder folder;
        Rwini ini(folder.path());
        QCOMPARE(ini.WriteIni(section, key, value), written);
        QCOMPARE(folder.read("config.ini"), file);
        if (written)
            QCOMPARE(ini.ReadIni(section, key, "unread"), value.replace('\r', ' ').replace('\n', ' ').trimmed());
    }

    void otherLinesKeepTheirBytes()
    {
        TestFolder folder;
        // A GBK comment, a key of another version and a mixed line end.
        const QByteArray gbkComment = "; \xd1\xdb\xbe\xa6\r\n";
        // The future line ends in LF only and holds non-UTF-8 bytes; both it and the comment must
        // come back unchanged.
        const QByteArray before =
            gbkComment + "[basec]\r\ndelay=5\r\nfuture=\xb1\xa3\xbb\xa4\n[runtime]\r\nusetime=1\r\n";
        folder.write("config.ini", before);
        Rwini ini(folder.path());
        QVERIFY(ini.WriteIni("basec", "delay", "7"));
        // A key new to its section is added at the end of that section with CR LF.
        QVERIFY(ini.WriteIni("runtime", "alltime", "60"));
        QCOMPARE(folder.read("config.ini"),
                 gbkComment +
                     "[basec]\r\ndelay=7\r\nfuture=\xb1\xa3\xbb\xa4\n[runtime]\r\nusetime=1\r\nalltime=60\r\n");
    }

    // Only what a killed write of the program's own left is removed: every
    // name a user could give a copy of the file stays.
    void staleTemporariesAreRemovedAtStart()
    {
        TestFolder folder;
        folder.write("config.ini", "[basec]\r\ndelay=5\r\n");
        // Only names made of a dot, config.ini, the temporary marker and exactly six letters or
        // digits are removed. Five or seven characters, a dash, another base name or no leading
        // dot keep a name. Building the store alone does the removal.
        const QStringList stale{".config.ini.quellmor-tmp-AbC123", ".config.ini.quellmor-tmp-zz9ZZ9"};
        const QStringList kept{"config.ini.backup", "config.ini.250114", "config.ini.AbC123", "config.ini.damaged",
                               "config.ini.abc12", "other.ini.AbC123", ".config.ini.quellmor-tmp-AbC12",
                               ".config.ini.quellmor-tmp-AbC1234", ".config.ini.quellmor-tmp-ab-123",
                               ".other.ini.quellmor-tmp-AbC123", "config.ini.quellmor-tmp-AbC123"};
        for (const QString &name : stale + kept)
            folder.write(name, "x");
        Rwini ini(folder.path());
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = kept + QStringList{"config.ini"};
        expected.sort();
        QCOMPARE(left, expected);
        // A write leaves nothing beside the file.
        QVERIFY(ini.WriteIni("basec", "delay", "7"));
        left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, expected);
    }

    // A settings file reached through a link stays a link, and a write keeps
    // the rights the user gave the file.
    void writeKeepsTheLinkAndTheRights()
    {
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.file("real")));
        folder.write("real/config.ini", "[basec]\r\ndelay=5\r\n");
        QVERIFY(QFile::setPermissions(folder.file("real/config.ini"), QFile::ReadOwner | QFile::WriteOwner));
        // config.ini in the test folder is a link to real/config.ini.
        QVERIFY(QFile::link(folder.file("real/config.ini"), folder.file("config.ini")));
        Rwini ini(folder.path());
        // The write reaches the target through the link instead of replacing the link with a plain
        // file.
        QVERIFY(ini.WriteIni("basec", "delay", "7"));
        QVERIFY(QFileInfo(folder.file("config.ini")).isSymLink());
        QCOMPARE(folder.read("real/config.ini"), QByteArray("[basec]\r\ndelay=7\r\n"));
        // For the file's owner, Qt also reports the owner bits as the user bits, so the expected
        // rights include ReadUser and WriteUser.
        QCOMPARE(QFile::permissions(folder.file("real/config.ini")),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(Leftovers(folder.path()).isEmpty());
        // No temporary is left beside the link's target either.
        QVERIFY(QDir(folder.file("real")).entryList(QDir::Files | QDir::Hidden) == QStringList{"config.ini"});
    }

    void changesOnDiskAreSeen()
    {
        TestFolder folder;
        Rwini ini(folder.path());
        QVERIFY(ini.WriteIni("basec", "delay", "5"));
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("5"));
        folder.write("config.ini", "[basec]\r\ndelay=8\r\n"); // edited by hand, same size
        // The store rereads the hand-edited file even though its length has not changed.
        QCOMPARE(ini.ReadIni("basec", "delay", ""), QStringLiteral("8"));
        // A write that changes nothing does not touch the file.
        const QDateTime modified = QFileInfo(folder.file("config.ini")).lastModified();
        // Writing the value already on disk must not touch the file: its modification time stays
        // equal.
        QVERIFY(ini.WriteIni("basec", "delay", "8"));
        QCOMPARE(QFileInfo(folder.file("config.ini")).lastModified(), modified);
    }
};

// The test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRwini)
#include "tst_rwini.moc"
