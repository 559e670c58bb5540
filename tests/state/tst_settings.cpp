/*
 * Tests the table of setting keys against the installed config.ini and against the program's
 * sources, then checks how the store reads, writes and falls back on settings files. Helpers in
 * the anonymous namespace parse the installed file into ordered key lines and look keys up in
 * Settings::All by section and name without regard to case. Each store test writes a config.ini
 * into a TestFolder, opens an Rwini on that folder and calls the Settings functions or
 * LoadUserSettings/SaveUserSettings. It then compares the resulting values and the file's exact
 * bytes. Each data-driven slot gets its rows from the slot of the same name ending in _data.
 */
#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/language.h"
#include "state/rwini.h"
#include "state/settings.h"
#include "support/testfolder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// One key line of a settings file, in the order of the file.
struct FileKey
{
    // section is the last header seen before the line, or empty for a key before any header; name
    // and value are trimmed of surrounding whitespace.
    QString section, name, value;
};

// The key lines of the config.ini the program is installed with.
QList<FileKey> InstalledKeys()
{
    // QUELLMOR_SOURCE_DIR is joined to the literal at compile time, so the file is read from the
    // source tree.
    QFile file(QStringLiteral(QUELLMOR_SOURCE_DIR "/assets/config.ini"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the installed config.ini");
    QList<FileKey> keys;
    QString section;
    // Trimming each line also drops a trailing '\r', so files with CRLF and LF endings parse
    // alike.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // For "[ basec ]" this yields "basec", and that section holds for every later key line
            // until the next header.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Splits at the first '=', so a value may itself hold '=': "a = b=c" gives name "a" and
        // value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Any line that is not blank, not a ';' comment and not a header must be a key line, or
        // the run ends.
        if (eq < 0)
            qFatal("installed config.ini: not a key line: %s", qPrintable(line));
        keys.append({section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return keys;
}

// The store matches names without regard to letter case.
bool SameKey(const SettingKey &key, const QString &section, const QString &name)
{
    // The table's section and name are taken as Latin-1 text, so "[BaseC] Delay" in a file matches
    // the table entry basec/delay.
    return section.compare(QLatin1String(key.section), Qt::CaseInsensitive) == 0 &&
           name.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0;
}

// Linear scan of Settings::All that returns the first match or nullptr; duplicate entries are
// caught by tableIsTheInstalledFile, not here.
const SettingKey *Find(const QString &section, const QString &name)
{
    for (const SettingKey *key : Settings::All) {
        if (SameKey(*key, section, name))
            return key;
    }
    return nullptr;
}

// Formats a key for failure messages, e.g. "[basec] delay".
QString Where(const SettingKey &key)
{
    return QStringLiteral("[%1] %2").arg(QLatin1String(key.section), QLatin1String(key.name));
}

} // namespace

// QTest runs each private slot as one test, feeding each rows from the matching slot ending in
// _data.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The table and the installed file hold the same keys, in the same
    // sections, with the same values.
    void tableIsTheInstalledFile()
    {
        const QList<FileKey> installed = InstalledKeys();
        QVERIFY(!installed.isEmpty());
        for (const FileKey &k : installed) {
            const SettingKey *key = Find(k.section, k.name);
            QVERIFY2(key, qPrintable(QStringLiteral("[%1] %2 is not in the table").arg(k.section, k.name)));
            // Find matched without regard to case, so these comparisons add that the table's
            // spelling matches the file's exactly.
            QCOMPARE(QString::fromLatin1(key->section), k.section);
            QCOMPARE(QString::fromLatin1(key->name), k.name);
            QCOMPARE(QString::fromLatin1(key->installed), k.value);
        }
        // The first loop went from file to table; this one goes from table to file, so neither
        // side may hold a key the other lacks.
        for (const SettingKey *key : Settings::All) {
            const auto inFile = std::count_if(installed.begin(), installed.end(),
                                              [&](const FileKey &k) { return SameKey(*key, k.section, k.name); });
            // A count of 0 means the table has a key the file lacks; 2 or more means the file
            // repeats the key, perhaps in another letter case.
            QVERIFY2(inFile == 1, qPrintable(Where(*key) + QStringLiteral(" is not once in the installed file")));
            const auto inTable = std::count_if(Settings::All.begin(), Settings::All.end(), [&](const SettingKey *k) {
                return SameKey(*k, QLatin1String(key->section), QLatin1String(key->name));
            });
            // The count includes the key itself, so 1 means no other entry has the same section
            // and name once case is ignored.
            QVERIFY2(inTable == 1, qPrintable(Where(*key) + QStringLiteral(" is in the table more than once")));
        }
    }

    // Each installed value reads as its kind, and the typed installed values
    // the program falls back to are the ones the file holds.
    void installedValuesConvert()
    {
        for (const SettingKey *key : Settings::All) {
            const QString value = QLatin1String(key->installed);
            const QByteArray where = Where(*key).toUtf8();
            switch (key->kind) {
            case SettingKind::Int: {
                // An Int must parse, equal the typed fallback from InstalledInt and lie within
                // low..high, both ends included.
                const auto v = DateText::ToInt32(value);
                QVERIFY2(v && *v == Settings::InstalledInt(*key), where);
                QVERIFY2(key->low <= *v && *v <= key->high, where);
                break;
            }
            case SettingKind::Bool: {
                const auto v = DateText::ToBool(value);
                QVERIFY2(v && *v == Settings::InstalledBool(*key), where);
                // Writing the parsed value back must give the file's text exactly, so the
                // installed text uses the writer's own spelling.
                QCOMPARE(DateText::BoolText(*v), value);
                break;
            }
            case SettingKind::Number: {
                const auto v = DateText::ToDouble(value);
                QVERIFY2(v && *v >= 0, where);
                // Numbers must be non-negative and round-trip unchanged: "12.5" passes, while
                // "12.50" would parse but fail here.
                QCOMPARE(DateText::DoubleText(*v), value);
                break;
            }
            case SettingKind::DateTime: {
                const auto v = DateText::ParseDateTime(value);
                QVERIFY2(v, where);
                // DateTime values must round-trip, whereas a Date value below only has to parse.
                QCOMPARE(DateText::DateTimeText(*v), value);
                break;
            }
            case SettingKind::Date:
                QVERIFY2(DateText::ParseDateTime(value), where);
                break;
            case SettingKind::Extension:
                // An Extension is empty or one of the two listed image suffixes.
                QVERIFY2(value.isEmpty() || value == QLatin1String(".jpg") || value == QLatin1String(".gif"), where);
                break;
            case SettingKind::Word:
                // A Word must be one of the entries of LanguageSettings.
                QVERIFY2(LanguageSettings.contains(value), where);
                break;
            }
        }
    }

    // Settings are read and written only through the table: no other file
    // of the program names a section or key to the store.
    void programReadsOnlyThroughTheTable()
    {
        const QString src = QStringLiteral(QUELLMOR_SOURCE_DIR "/src");
        // Counts only a whole-word ReadIni or WriteIni followed by '(', so a longer name ending in
        // ReadIni is not an offender, but a call inside a comment or string is.
        const QRegularExpression access(QStringLiteral("\\b(ReadIni|WriteIni)\\s*\\("));
        QStringList offenders;
        int files = 0;
        QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            // QDirIterator yields '/' separators on every platform, so the prefix checks below
            // hold everywhere.
            const QString relative = path.mid(src.size() + 1);
            // The rwini and settings files are the store and the table themselves, so they are the
            // only ones allowed these calls.
            if (relative.startsWith(QLatin1String("state/rwini.")) ||
                relative.startsWith(QLatin1String("state/settings.")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (access.match(QString::fromUtf8(file.readAll())).hasMatch())
                offenders << relative;
        }
        // Guards against a wrong source path: an empty or missing folder would otherwise pass with
        // no offenders.
        QVERIFY(files > 20);
        QCOMPARE(offenders, QStringList());
    }

    // Reading every key of the installed file leaves it byte for byte as it
    // was, the keys with empty values included.
    void readingTheInstalledFileChangesNothing()
    {
        TestFolder folder;
        QFile installed(QStringLiteral(QUELLMOR_SOURCE_DIR "/assets/config.ini"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        const QByteArray before = installed.readAll();
        folder.write(QStringLiteral("config.ini"), before);
        Rwini ini(folder.path());
        for (const SettingKey *key : Settings::All)
            QCOMPARE(Settings::Read(ini, *key), QString::fromLatin1(key->installed));
        // The bytes after all those reads must equal the bytes before, unlike the missing-key case
        // below, where reading appends lines.
        QCOMPARE(folder.read(QStringLiteral("config.ini")), before);
    }

    // A missing key reads as empty and is written back as an empty value of
    // its own, never as its installed value.
    void missingKeyIsWrittenBackEmpty()
    {
        TestFolder folder;
        // The file holds only delay, with CRLF endings, so nexts and downdata are absent.
        folder.write(QStringLiteral("config.ini"), "[basec]\r\ndelay=7\r\n");
        Rwini ini(folder.path());
        QVERIFY(!Settings::ReadInt(ini, Settings::Nexts).has_value());
        QVERIFY(!Settings::ReadDateTime(ini, Settings::DownData).has_value());
        QCOMPARE(Settings::ReadInt(ini, Settings::Delay).value_or(-1), 7);
        // Reading a missing key appends it with an empty value: nexts under the existing [basec],
        // and downdata in a new [runlog] at the end, each with CRLF.
        QCOMPARE(folder.read(QStringLiteral("config.ini")),
                 QByteArray("[basec]\r\ndelay=7\r\nnexts=\r\n[runlog]\r\ndowndata=\r\n"));
    }

    // What each kind writes, and that it reads back the same.
    void writesByKind()
    {
        TestFolder folder;
        Rwini ini(folder.path());
        // A date and hour of one digit show the unpadded date-time format below.
        const QDateTime at(QDate(2026, 12, 3), QTime(9, 5, 0));
        QVERIFY(Settings::WriteInt(ini, Settings::Delay, 12));
        QVERIFY(Settings::WriteBool(ini, Settings::Minop, false));
        QVERIFY(Settings::WriteNumber(ini, Settings::Baifenbi, 12.5));
        // Zero checks that a whole number is written without a decimal part.
        QVERIFY(Settings::WriteNumber(ini, Settings::UseTime, 0));
        QVERIFY(Settings::WriteDateTime(ini, Settings::StartTime, at));
        QVERIFY(Settings::Write(ini, Settings::NewsImgType, QStringLiteral(".gif")));
        // Starting from an empty folder, sections appear in the order first written and keys in
        // the order written, with CRLF endings; the date is written "2026/12/3 9:05:00", unpadded
        // in day and hour.
        QCOMPARE(folder.read(QStringLiteral("config.ini")),
                 QByteArray("[basec]\r\ndelay=12\r\nminop=False\r\n"
                            "[runtime]\r\nbaifenbi=12.5\r\nusetime=0\r\nstarttime=2026/12/3 9:05:00\r\n"
                            "[runlog]\r\nnewsimgtype=.gif\r\n"));
        // Each value_or default differs from the expected value, so a failed read cannot pass.
        QCOMPARE(Settings::ReadInt(ini, Settings::Delay).value_or(-1), 12);
        QCOMPARE(Settings::ReadBool(ini, Settings::Minop).value_or(true), false);
        QCOMPARE(Settings::ReadNumber(ini, Settings::Baifenbi).value_or(-1), 12.5);
        QCOMPARE(Settings::ReadDateTime(ini, Settings::StartTime).value_or(QDateTime()), at);
        QCOMPARE(Settings::Read(ini, Settings::NewsImgType), QStringLiteral(".gif"));
    }

    // Before the settings are read, the program runs on the installed ones.
    void freshStateHoldsTheInstalledSettings()
    {
        TestFolder folder;
        QFile installed(QStringLiteral(QUELLMOR_SOURCE_DIR "/assets/config.ini"));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("config.ini"), installed.readAll());
        Rwini ini(folder.path());
        AppState loaded;
        // Each field is first moved away from its default, so only a load that assigns it can make
        // the comparisons below pass.
        loaded.DelayMinutes = 0;
        loaded.RemindHours = 0;
        loaded.AutoStart = !loaded.AutoStart;
        loaded.MinimizeToTray = !loaded.MinimizeToTray;
        loaded.AutoHidePopup = !loaded.AutoHidePopup;
        loaded.GoalMinutes = 0;
        loaded.MicroMinutes = 99;
        loaded.MicroSeconds = 99;
        // An empty list means no key fell back to its installed value.
        QCOMPARE(LoadUserSettings(ini, loaded), QStringList());
        const AppState fresh;
        QCOMPARE(fresh.DelayMinutes, loaded.DelayMinutes);
        QCOMPARE(fresh.RemindHours, loaded.RemindHours);
        QCOMPARE(fresh.AutoStart, loaded.AutoStart);
        QCOMPARE(fresh.MinimizeToTray, loaded.MinimizeToTray);
        QCOMPARE(fresh.AutoHidePopup, loaded.AutoHidePopup);
        QCOMPARE(fresh.GoalMinutes, loaded.GoalMinutes);
        QCOMPARE(fresh.MicroMinutes, loaded.MicroMinutes);
        QCOMPARE(fresh.MicroSeconds, loaded.MicroSeconds);
        // Micro-rests are off until the user turns them on.
        QCOMPARE(fresh.MicroMinutes, 0);
        // The default for micro-rest seconds is 20 even while micro-rests are off.
        QCOMPARE(fresh.MicroSeconds, 20);
    }

    void userSettingsFallBack_data()
    {
        QTest::addColumn<QByteArray>("basec");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<bool>("wstart");
        QTest::addColumn<bool>("minop");
        QTest::addColumn<bool>("autohide");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("fellBack");
        // mubiao is the key behind GoalMinutes; "True", "false" and "0" all convert, whatever
        // their letter case.
        QTest::newRow("valid") << QByteArray("delay=10\nnexts=3\nwstart=True\nminop=false\nautohide=0\nmubiao=15\n")
                               << 10 << 3 << true << false << false << 15 << QStringList();
        // For flags, -1 and 1 read as true and 0 as false.
        QTest::newRow("numbers as flags") << QByteArray("delay=3\nnexts=5\nwstart=-1\nminop=1\nautohide=0\nmubiao=5\n")
                                          << 3 << 5 << true << true << false << 5 << QStringList();
        // Every empty key takes its installed value; all are reported except mubiao, which takes
        // 10 silently.
        QTest::newRow("all empty") << QByteArray("delay=\nnexts=\nwstart=\nminop=\nautohide=\nmubiao=\n") << 5 << 1
                                   << false << true << true << 10
                                   << QStringList{"delay", "nexts", "wstart", "minop", "autohide"};
        // Values that do not convert are reported and replaced; minop and autohide hold a valid
        // True, so they are not listed.
        QTest::newRow("garbage") << QByteArray("delay=abc\nnexts=1x\nwstart=yes\nminop=True\nautohide=True\nmubiao=x\n")
                                 << 5 << 1 << false << true << true << 10
                                 << QStringList{"delay", "nexts", "wstart", "mubiao"};
        // Values out of range are held to their bounds without being reported: delay 600 gives
        // 546, nexts 0 gives 1, mubiao 90 gives 20.
        QTest::newRow("out of range") << QByteArray(
                                             "delay=600\nnexts=0\nwstart=False\nminop=True\nautohide=True\nmubiao=90\n")
                                      << 546 << 1 << false << true << true << 20 << QStringList();
        // delay -5 is raised to 1, nexts 2000000 is lowered to 596523, mubiao -1 is raised to 5,
        // and none is reported.
        QTest::newRow("negative and huge")
            << QByteArray("delay=-5\nnexts=2000000\nwstart=False\nminop=True\nautohide=True\nmubiao=-1\n") << 1
            << 596523 << false << true << true << 5 << QStringList();
    }
    void userSettingsFallBack()
    {
        QFETCH(QByteArray, basec);
        QFETCH(int, delay);
        QFETCH(int, nexts);
        QFETCH(bool, wstart);
        QFETCH(bool, minop);
        QFETCH(bool, autohide);
        QFETCH(int, goal);
        QFETCH(QStringList, fellBack);
        TestFolder folder;
        // Each row's lines go under a single [basec] header with LF endings.
        folder.write("config.ini", "[basec]\n" + basec);
        Rwini ini(folder.path());
        AppState state;
        QCOMPARE(LoadUserSettings(ini, state), fellBack);
        QCOMPARE(state.DelayMinutes, delay);
        QCOMPARE(state.RemindHours, nexts);
        QCOMPARE(state.AutoStart, wstart);
        QCOMPARE(state.MinimizeToTray, minop);
        QCOMPARE(state.AutoHidePopup, autohide);
        QCOMPARE(state.GoalMinutes, goal);
        // The file keeps what it had.
        QCOMPARE(folder.read("config.ini"), "[basec]\n" + basec);
    }

    // The language: a word of the setting's own, in any letter case; a file
    // without it follows the system without a word, and one with an unknown
    // language says so. The file is left as it was.
    void languageSetting_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("fellBack");
        QTest::newRow("missing") << QByteArray() << "auto" << QStringList();
        // An empty value behaves like a missing one: auto, nothing reported.
        QTest::newRow("empty") << QByteArray("lang=\n") << "auto" << QStringList();
        QTest::newRow("chinese") << QByteArray("lang=zh\n") << "zh" << QStringList();
        // Letter case is folded, so "EN" loads as "en".
        QTest::newRow("english, upper case") << QByteArray("lang=EN\n") << "en" << QStringList();
        QTest::newRow("auto") << QByteArray("lang=auto\n") << "auto" << QStringList();
        // An unknown language falls back to auto and is the only case reported.
        QTest::newRow("unknown") << QByteArray("lang=fr\n") << "auto" << QStringList{"lang"};
    }
    void languageSetting()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, language);
        QFETCH(QStringList, fellBack);
        TestFolder folder;
        const QByteArray basec = "[basec]\ndelay=7\nnexts=2\nwstart=False\nminop=True\nautohide=True\n" + line;
        folder.write("config.ini", basec);
        Rwini ini(folder.path());
        AppState state;
        // A value no row expects shows that the load assigns Language in every row, the missing
        // one included.
        state.Language = QStringLiteral("zh-was-here");
        QCOMPARE(LoadUserSettings(ini, state), fellBack);
        QCOMPARE(state.Language, language);
        QCOMPARE(folder.read("config.ini"), basec);
    }

    // A file written before the daily goal existed: the goal is the
    // installed one, without a word, and the file is left as it was.
    void fileFromBeforeTheGoal()
    {
        TestFolder folder;
        const QByteArray basec = "[basec]\ndelay=7\nnexts=2\nwstart=False\nminop=True\nautohide=True\n";
        folder.write("config.ini", basec);
        Rwini ini(folder.path());
        AppState state;
        // Set to 0 first, so the 10 checked below must come from the load.
        state.GoalMinutes = 0;
        QCOMPARE(LoadUserSettings(ini, state), QStringList());
        QCOMPARE(state.GoalMinutes, 10);
        QCOMPARE(state.MicroMinutes, 0);
        QCOMPARE(state.MicroSeconds, 20);
        // A missing warnbefore key is also off without being reported.
        QCOMPARE(state.WarnBeforeRemind, false);
        QCOMPARE(folder.read("config.ini"), basec);
    }

    // The warning before a reminder: off unless the file says True; what
    // does not convert is told and off; saved, the file says so.
    void warnBeforeKey_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QStringList>("fellBack");
        QTest::newRow("missing") << QByteArray() << false << QStringList();
        QTest::newRow("on") << QByteArray("warnbefore=True\n") << true << QStringList();
        QTest::newRow("off") << QByteArray("warnbefore=False\n") << false << QStringList();
        // Unlike the empty keys of the "all empty" row above, an empty warnbefore is off without
        // being reported.
        QTest::newRow("empty") << QByteArray("warnbefore=\n") << false << QStringList();
        QTest::newRow("garbage") << QByteArray("warnbefore=yes please\n") << false << QStringList{"warnbefore"};
    }
    void warnBeforeKey()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, warn);
        QFETCH(QStringList, fellBack);
        TestFolder folder;
        folder.write("config.ini", "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n" + line);
        Rwini ini(folder.path());
        // UserSettings takes the place of AppState here for both loading and saving.
        UserSettings settings;
        QCOMPARE(LoadUserSettings(ini, settings), fellBack);
        QCOMPARE(settings.WarnBeforeRemind, warn);
        // Flipping the flag before saving makes the file's text tell whether SaveUserSettings
        // wrote it.
        settings.WarnBeforeRemind = !warn;
        QVERIFY(SaveUserSettings(ini, settings));
        QVERIFY2(folder.read("config.ini").contains(warn ? "warnbefore=False" : "warnbefore=True"),
                 folder.read("config.ini").constData());
        UserSettings again;
        QCOMPARE(LoadUserSettings(ini, again), QStringList());
        // Reloading the saved file gives the flipped value with no key falling back.
        QCOMPARE(again.WarnBeforeRemind, !warn);
    }

    // The micro-rest keys as a hand may leave them: held to their bounds, a
    // value that does not convert told and replaced by the installed one.
    void microRestKeys_data()
    {
        QTest::addColumn<QByteArray>("micro");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("fellBack");
        QTest::newRow("on") << QByteArray("micromin=20\nmicrosec=30\n") << 20 << 30 << QStringList();
        QTest::newRow("one minute by hand") << QByteArray("micromin=1\nmicrosec=8\n") << 1 << 8 << QStringList();
        // Out of range is held to the bounds without a report: -3 gives 0 and 900 gives 120.
        QTest::newRow("out of range") << QByteArray("micromin=-3\nmicrosec=900\n") << 0 << 120 << QStringList();
        // Empty keys take their installed values, 0 and 20, without being reported.
        QTest::newRow("empty") << QByteArray("micromin=\nmicrosec=\n") << 0 << 20 << QStringList();
        // Both values fail to convert, so both are reported and replaced by 0 and 20.
        QTest::newRow("garbage") << QByteArray("micromin=often\nmicrosec=20s\n") << 0 << 20
                                 << QStringList{"micromin", "microsec"};
    }
    void microRestKeys()
    {
        QFETCH(QByteArray, micro);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QStringList, fellBack);
        TestFolder folder;
        const QByteArray file = "[basec]\ndelay=5\nnexts=1\nwstart=False\nminop=True\nautohide=True\n" + micro;
        folder.write("config.ini", file);
        Rwini ini(folder.path());
        AppState state;
        QCOMPARE(LoadUserSettings(ini, state), fellBack);
        QCOMPARE(state.MicroMinutes, minutes);
        QCOMPARE(state.MicroSeconds, seconds);
        // Loading, even with values held to bounds or replaced, leaves the file's bytes unchanged.
        QCOMPARE(folder.read("config.ini"), file);
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
