/*
 * Tests the autostart entry that XdgAutostart writes as a desktop file into the folder given to
 * its constructor, and the helpers MakeSystemAutostart and StartingCommand that choose that folder
 * and the command to start. Each test works inside a QTemporaryDir, so the real configuration is
 * never touched. The tests register, read back the file named by entryPath, and split it with
 * EntryKeys into the main group's keys. AutostartRegistered is checked before and after
 * RegisterAutostart and UnregisterAutostart to follow the state the file leaves behind.
 */
#include "platform/autostart.h"
#include "platform/autostart_xdg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing entry compares equal to
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &content)
{
    // Parent folders are made first so that entries can be placed in folders that do not exist
    // yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The key=value lines of the entry's main group.
QMap<QString, QString> EntryKeys(const QByteArray &content)
{
    // Later duplicates of a key replace earlier ones, because QMap::insert overwrites.
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    // Lines before the first group header are skipped, because inMain starts false.
    bool inMain = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header, such as "[Desktop Action x]", turns collection off until the main
            // group comes back.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Keys are not trimmed: "Hidden = True " gives the key "Hidden " with the value " True ",
        // and "# Hidden=true" gives the key "# Hidden". A line with no '=' or a leading '=' is
        // skipped because eq > 0 fails.
        const int eq = line.indexOf(QLatin1Char('='));
        if (inMain && eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void registerWritesEntry();
    void execLine_data();
    void execLine();
    void existingEntryIsLeftAlone();
    void hiddenEntry_data();
    void hiddenEntry();
    void unregisterTwice();
    void failedWriteIsReported();
    void systemAutostartUsesConfigFolder();
    void startingCommand_data();
    void startingCommand();
};

// The entry must be created under a folder two levels deep that does not exist yet, and must carry
// exactly these keys, with " sys" appended to the executable in Exec and no Hidden key.
void TestAutostart::registerWritesEntry()
{
    QTemporaryDir dir;
    // The autostart folder does not exist yet on a fresh account.
    const QString folder = dir.path() + QStringLiteral("/config/autostart");
    XdgAutostart autostart(QStringLiteral("/opt/quellmor/quellmor"), folder);

    QVERIFY(!autostart.AutostartRegistered());
    autostart.RegisterAutostart();
    QVERIFY(autostart.AutostartRegistered());

    QCOMPARE(autostart.entryPath(), folder + QStringLiteral("/quellmor.desktop"));
    const QByteArray content = ReadFile(autostart.entryPath());
    QVERIFY(content.startsWith("[Desktop Entry]\n"));
    const auto keys = EntryKeys(content);
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // The Name value is compared byte for byte with non-ASCII text, so the file must be written
    // and read as UTF-8.
    QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Quellmor电脑版"));
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("/opt/quellmor/quellmor sys"));
    QCOMPARE(keys.value(QStringLiteral("X-GNOME-Autostart-enabled")), QStringLiteral("true"));
    QVERIFY(!keys.contains(QStringLiteral("Hidden")));
}

// Each row pairs a program path with the Exec value expected in the file. A path with blanks or a
// single quote is wrapped in double quotes, and non-ASCII letters alone do not cause quoting.
void TestAutostart::execLine_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec"); // as it stands in the file

    QTest::newRow("plain") << QStringLiteral("/opt/quellmor/quellmor") << QStringLiteral("/opt/quellmor/quellmor sys");
    QTest::newRow("chinese folder") << QStringLiteral("/home/李/护眼/quellmor")
                                    << QStringLiteral("/home/李/护眼/quellmor sys");
    QTest::newRow("blank") << QStringLiteral("/home/li/my apps/quellmor")
                           << QStringLiteral("\"/home/li/my apps/quellmor\" sys");
    QTest::newRow("single quote") << QStringLiteral("/home/li/li's/quellmor")
                                  << QStringLiteral("\"/home/li/li's/quellmor\" sys");
    // Inside quotes $ " ` and \ take a backslash; the string-value escape
    // then doubles every backslash.
    QTest::newRow("dollar") << QStringLiteral("/tmp/a$b/quellmor") << QStringLiteral(R"("/tmp/a\\$b/quellmor" sys)");
    // Escaping is done in two steps. First " gets a backslash inside the quotes, making \". Then
    // the string-value escape doubles that backslash, giving \\" in the file.
    QTest::newRow("double quote") << QStringLiteral("/tmp/a\"b/quellmor")
                                  << QStringLiteral(R"("/tmp/a\\"b/quellmor" sys)");
    QTest::newRow("backtick") << QStringLiteral("/tmp/a`b/quellmor") << QStringLiteral(R"("/tmp/a\\`b/quellmor" sys)");
    QTest::newRow("backslash") << QStringLiteral(R"(/tmp/a\b/quellmor)")
                               << QStringLiteral(R"("/tmp/a\\\\b/quellmor" sys)");
    // % would start a field code.
    QTest::newRow("percent") << QStringLiteral("/tmp/100%/quellmor") << QStringLiteral("/tmp/100%%/quellmor sys");
    // The % is doubled whether or not the path is quoted, so "%u" becomes "%%u" inside the quotes.
    QTest::newRow("percent and blank") << QStringLiteral("/tmp/100 %u/quellmor")
                                       << QStringLiteral("\"/tmp/100 %%u/quellmor\" sys");
}

void TestAutostart::execLine()
{
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    QTemporaryDir dir;
    // The temporary folder already exists, so only the Exec escaping differs between rows.
    XdgAutostart autostart(executable, dir.path());
    autostart.RegisterAutostart();
    QCOMPARE(EntryKeys(ReadFile(autostart.entryPath())).value(QStringLiteral("Exec")), exec);
}

// AutostartRegistered is true for any file at the entry path, even one whose Exec names another
// location. RegisterAutostart then leaves that file byte for byte as it was.
void TestAutostart::existingEntryIsLeftAlone()
{
    // An entry from an older copy in another folder stays as it is.
    QTemporaryDir dir;
    const QString entry = dir.path() + QStringLiteral("/quellmor.desktop");
    const QByteArray old = "[Desktop Entry]\nType=Application\nName=Quellmor\nExec=/old/place/quellmor sys\n";
    WriteFile(entry, old);

    XdgAutostart autostart(QStringLiteral("/new/place/quellmor"), dir.path());
    QVERIFY(autostart.AutostartRegistered());
    autostart.RegisterAutostart();
    QCOMPARE(ReadFile(entry), old);

    // Even an empty file counts as an entry.
    WriteFile(entry, QByteArray());
    QVERIFY(autostart.AutostartRegistered());
    autostart.RegisterAutostart();
    QCOMPARE(ReadFile(entry), QByteArray());
}

void TestAutostart::hiddenEntry_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("registered");

    // Hidden=true in the main group counts as not registered, which is the opposite of the
    // existing-entry case.
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nExec=q sys\nHidden=true\n") << false;
    // The key and value are matched with blanks trimmed and case ignored, unlike EntryKeys here,
    // which keeps them as written.
    QTest::newRow("hidden, blanks and case") << QByteArray("[Desktop Entry]\nHidden = True \nExec=q sys\n") << false;
    QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\nExec=q sys\n") << true;
    // Only the main group's Hidden counts: one under an action group or in a '#' comment leaves
    // the entry in force.
    QTest::newRow("hidden in another group")
        << QByteArray("[Desktop Entry]\nExec=q sys\n[Desktop Action x]\nHidden=true\n") << true;
    QTest::newRow("commented out") << QByteArray("[Desktop Entry]\n# Hidden=true\nExec=q sys\n") << true;
}

void TestAutostart::hiddenEntry()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, registered);
    QTemporaryDir dir;
    const QString entry = dir.path() + QStringLiteral("/quellmor.desktop");
    WriteFile(entry, content);

    XdgAutostart autostart(QStringLiteral("/opt/quellmor/quellmor"), dir.path());
    QCOMPARE(autostart.AutostartRegistered(), registered);
    // Registering leaves an entry in force as it is, and replaces one the
    // desktop has switched off.
    autostart.RegisterAutostart();
    QVERIFY(autostart.AutostartRegistered());
    // Registered rows must keep their exact bytes, while hidden rows must have been rewritten with
    // the new Exec line.
    if (registered)
        QCOMPARE(ReadFile(entry), content);
    else
        QVERIFY(ReadFile(entry).contains("Exec=/opt/quellmor/quellmor sys\n"));
}

// UnregisterAutostart reports success even when no entry exists, so calling it twice is not an
// error. Registering works again after it.
void TestAutostart::unregisterTwice()
{
    QTemporaryDir dir;
    XdgAutostart autostart(QStringLiteral("/opt/quellmor/quellmor"), dir.path());
    autostart.RegisterAutostart();
    QVERIFY(autostart.AutostartRegistered());

    QVERIFY(autostart.UnregisterAutostart());
    QVERIFY(!autostart.AutostartRegistered());
    QVERIFY(!QFileInfo::exists(autostart.entryPath()));
    QVERIFY(autostart.UnregisterAutostart()); // nothing left to remove
    QVERIFY(!autostart.AutostartRegistered());

    // And a fresh registration works again afterwards.
    autostart.RegisterAutostart();
    QVERIFY(autostart.AutostartRegistered());
    // Only the entry went away, never the folder's other entries.
    WriteFile(dir.path() + QStringLiteral("/other.desktop"), "[Desktop Entry]\n");
    // Only the file at entryPath is deleted; a sibling entry in the same folder must survive.
    autostart.UnregisterAutostart();
    QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/other.desktop")));
}

// A failed write is the caller's to know: the entry's folder cannot be made
// where a file stands in its way.
void TestAutostart::failedWriteIsReported()
{
    QTemporaryDir dir;
    // A plain file already at the autostart path stops the folder from being made, so
    // RegisterAutostart must return false and leave nothing registered.
    WriteFile(dir.path() + QStringLiteral("/autostart"), "not a folder");
    XdgAutostart autostart(QStringLiteral("/opt/quellmor/quellmor"), dir.path() + QStringLiteral("/autostart"));
    QVERIFY(!autostart.RegisterAutostart());
    QVERIFY(!autostart.AutostartRegistered());
}

void TestAutostart::systemAutostartUsesConfigFolder()
{
    QTemporaryDir dir;
    // qgetenv returns a null array when the variable is unset, which is how the restore below
    // tells unset apart from set to empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    auto autostart = MakeSystemAutostart(QStringLiteral("/opt/quellmor/quellmor"));
    // All results are gathered and the entry removed before the variable is restored. The checks
    // come only after that, because a failing QVERIFY returns at once and would otherwise leave
    // XDG_CONFIG_HOME pointing at the deleted temporary folder.
    autostart->RegisterAutostart();
    const bool registered = autostart->AutostartRegistered();
    const QByteArray content = ReadFile(dir.path() + QStringLiteral("/autostart/quellmor.desktop"));
    autostart->UnregisterAutostart();
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);

    QVERIFY(registered);
    QCOMPARE(EntryKeys(content).value(QStringLiteral("Exec")), QStringLiteral("/opt/quellmor/quellmor sys"));
    // The entry is expected under $XDG_CONFIG_HOME/autostart and must be gone after
    // UnregisterAutostart.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/autostart/quellmor.desktop")));
}

// An installed tree <root>/usr/lib/quellmor/quellmor, with what stands at
// <root>/usr/bin/quellmor: a link (to the target given), a copy or nothing.
void TestAutostart::startingCommand_data()
{
    QTest::addColumn<QString>("inBin");        // "link:<target>", "copy" or empty
    QTest::addColumn<bool>("namesTheCommand"); // else the executable itself

    // A relative link in bin resolves to the executable, so the bin path becomes the command.
    QTest::newRow("installed, relative link") << QStringLiteral("link:../lib/quellmor/quellmor") << true;
    QTest::newRow("installed, absolute link") << QStringLiteral("link:@/usr/lib/quellmor/quellmor") << true;
    // libalias is a link to lib, so this target reaches the executable only once the links are
    // resolved.
    QTest::newRow("link through a linked folder") << QStringLiteral("link:@/usr/libalias/quellmor/quellmor") << true;
    QTest::newRow("program folder alone") << QString() << false;
    // Rows where the bin entry is a link to a different file, a dangling link, a copy or missing
    // all fall back to the executable's own path.
    QTest::newRow("link to another program") << QStringLiteral("link:../lib/other/quellmor") << false;
    QTest::newRow("dangling link") << QStringLiteral("link:../lib/gone/quellmor") << false;
    QTest::newRow("a copy, not a link") << QStringLiteral("copy") << false;
}

void TestAutostart::startingCommand()
{
    QFETCH(QString, inBin);
    QFETCH(bool, namesTheCommand);
    QTemporaryDir root;
    const QString usr = root.path() + QStringLiteral("/usr");
    const QString executable = usr + QStringLiteral("/lib/quellmor/quellmor");
    const QString command = usr + QStringLiteral("/bin/quellmor");
    WriteFile(executable, "program");
    WriteFile(usr + QStringLiteral("/lib/other/quellmor"), "another program");
    // The alias target "lib" is relative and resolves beside the link inside usr.
    QVERIFY(QFile::link(QStringLiteral("lib"), usr + QStringLiteral("/libalias")));
    QVERIFY(QDir().mkpath(usr + QStringLiteral("/bin")));
    if (inBin == QLatin1String("copy")) {
        QVERIFY(QFile::copy(executable, command));
    } else if (inBin.startsWith(QLatin1String("link:"))) {
        // mid(5) drops "link:", and '@' becomes the temporary root, so absolute targets stay
        // inside it.
        const QString target = inBin.mid(5).replace(QLatin1Char('@'), root.path());
        QVERIFY(QFile::link(target, command));
    }

    const QString expected = namesTheCommand ? command : executable;
    QCOMPARE(StartingCommand(executable), expected);
    // The chosen command is fed back into a real registration so that it reaches Exec with " sys"
    // appended.
    XdgAutostart autostart(StartingCommand(executable), root.path() + QStringLiteral("/autostart"));
    QVERIFY(autostart.RegisterAutostart());
    QCOMPARE(EntryKeys(ReadFile(autostart.entryPath())).value(QStringLiteral("Exec")),
             expected + QStringLiteral(" sys"));
}

// A test main without a GUI application, because nothing here needs a display.
QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
