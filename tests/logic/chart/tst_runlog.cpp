/*
 * Checks RunLog, which keeps a statistic in the [runtime] section of a folder's config.ini:
 * starttime and startshow hold times, usetime and alltime hold seconds, and baifenbi holds usetime
 * as a percentage of alltime plus the seconds since starttime. Each test writes the file with
 * WriteRuntime, fixes the time with ManualClock, calls UpdateRunLog with a moment kind and reads
 * the keys back with ReadRuntime. The returned text is that percentage rounded to one decimal,
 * which LedDigitsFor splits into three LED digits. The tests pin down which keys each moment
 * writes, when the totals reset to zero, and how unreadable, zero or later-than-now values count.
 */
#include "logic/chart/leddigits.h"
#include "logic/chart/runlog.h"
#include "platform/clock.h"
#include "platform/datetext.h"
#include "platform/profilefile.h"
#include "state/rwini.h"

#include "support/testfolder.h"

#include <QTest>

namespace {

const QDateTime Now(QDate(2026, 12, 13), QTime(9, 0, 0));

// A kind that names none of the moments the statistic is updated at.
constexpr qint32 NoMoment = RunLog::ProgramEnd + 3;

// The five [runtime] values as text, in file order; a null member means the key is absent.
struct RuntimeValues
{
    QString starttime, startshow, usetime, alltime, baifenbi;
};

// Gives a time in the same text RunLog writes back, so stamps can be compared with what it stored.
QString Stamp(const QDateTime &t)
{
    return DateText::DateTimeText(t);
}

// A program folder whose config.ini holds the given runtime values (a null
// text leaves the key out).
void WriteRuntime(const TestFolder &folder, const RuntimeValues &v)
{
    // The sections around [runtime] let moments check that a write leaves everything but the
    // changed keys byte for byte as it was.
    QByteArray ini = "[basec]\r\ndelay=5\r\n[runtime]\r\n";
    auto put = [&](const char *key, const QString &value) {
        // Only a null QString is skipped; an empty one still writes the key with nothing after
        // '=', which the "keys empty" row relies on.
        if (!value.isNull())
            ini += QByteArray(key) + '=' + value.toUtf8() + "\r\n";
    };
    put("starttime", v.starttime);
    put("startshow", v.startshow);
    put("usetime", v.usetime);
    put("alltime", v.alltime);
    put("baifenbi", v.baifenbi);
    ini += "[runlog]\r\ndowndata=2026/12/1 8:00:00\r\n";
    folder.write(QStringLiteral("config.ini"), ini);
}

RuntimeValues ReadRuntime(const TestFolder &folder)
{
    const QByteArray ini = folder.read(QStringLiteral("config.ini"));
    auto get = [&](const char *key) {
        return ProfileFile::ReadValue(ini, QStringLiteral("runtime"), QString::fromLatin1(key));
    };
    return {get("starttime"), get("startshow"), get("usetime"), get("alltime"), get("baifenbi")};
}

} // namespace

// Registered so both types can be QTest data columns.
Q_DECLARE_METATYPE(LedDigits)
Q_DECLARE_METATYPE(RuntimeValues)

// Failure messages name the three digits; "-" for no tens picture.
char *toString(const LedDigits &d)
{
    // For example {null, '7', '5'} prints as "-7.5".
    const QString text = QString(d.tens.isNull() ? QChar('-') : d.tens) + d.units + '.' + d.tenths;
    // QTest frees the returned string with delete[], hence qstrdup.
    return qstrdup(qPrintable(text));
}

class TestRunLog : public QObject
{
    Q_OBJECT

private slots:
    void firstStartOfNewDayResets();
    void secondStartSameDayKeeps();
    void moments_data();
    void moments();
    void otherKindOnlyShows_data();
    void otherKindOnlyShows();
    void fullPercentResets();
    void unreadableValuesCountAsZero_data();
    void unreadableValuesCountAsZero();
    void zeroRunTimeGivesZeroPercent();
    void clockSetBackCountsNothing();
    void ledDigits_data();
    void ledDigits();
};

// Started just after midnight with starttime stamped the evening before: ProgramStart on a new day
// sets usetime, alltime and baifenbi to 0, stamps starttime with now, and shows 0.0 with no tens
// digit.
void TestRunLog::firstStartOfNewDayResets()
{
    TestFolder folder;
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(0, 1, 0)));
    WriteRuntime(folder, {"2026/12/13 23:59:00", "2026/12/13 23:00:00", "600", "3000", "20"});
    Rwini ini(folder.path());

    const QString shown = RunLog(ini, clock).UpdateRunLog(RunLog::ProgramStart);

    const RuntimeValues v = ReadRuntime(folder);
    QCOMPARE(v.usetime, QStringLiteral("0"));
    QCOMPARE(v.alltime, QStringLiteral("0"));
    QCOMPARE(v.baifenbi, QStringLiteral("0"));
    QCOMPARE(v.starttime, QStringLiteral("2026/12/14 0:01:00"));
    QCOMPARE(shown, QStringLiteral("0.0"));
    QCOMPARE(LedDigitsFor(shown), (LedDigits{QChar(), '0', '0'}));
}

// On the same day ProgramStart keeps the three totals, only restamps starttime, and shows the
// stored 20 as 20.0.
void TestRunLog::secondStartSameDayKeeps()
{
    TestFolder folder;
    ManualClock clock(Now);
    WriteRuntime(folder, {"2026/12/13 0:00:01", "2026/12/13 8:00:00", "600", "3000", "20"});
    Rwini ini(folder.path());

    QCOMPARE(RunLog(ini, clock).UpdateRunLog(RunLog::ProgramStart), QStringLiteral("20.0"));

    const RuntimeValues v = ReadRuntime(folder);
    QCOMPARE(v.usetime, QStringLiteral("600"));
    QCOMPARE(v.alltime, QStringLiteral("3000"));
    QCOMPARE(v.baifenbi, QStringLiteral("20"));
    QCOMPARE(v.starttime, QStringLiteral("2026/12/13 9:00:00"));
}

// Each moment writes only its own part of the statistic: the file is as it
// was but for the values the moment changes.
void TestRunLog::moments_data()
{
    QTest::addColumn<qint32>("moment");
    QTest::addColumn<RuntimeValues>("before");
    QTest::addColumn<RuntimeValues>("after");
    QTest::addColumn<QString>("shown"); // null: not asked

    // The run started 1200 s ago and the chart 300 s ago. Chart closed adds those 300 s to
    // usetime, giving 900 / (3000 + 1200) = 21.43 %, which is stored as 21.4285714285714 and shown
    // as 21.4.
    const QString started = Stamp(Now.addSecs(-1200));
    const QString shownAt = Stamp(Now.addSecs(-300));
    // ChartOpened only stamps startshow with now; the totals stay as they were.
    QTest::newRow("chart opened: its start")
        << qint32(RunLog::ChartOpened) << RuntimeValues{"2026/12/13 8:00:00", "2026/12/12 8:00:00", "600", "3000", "20"}
        << RuntimeValues{"2026/12/13 8:00:00", Stamp(Now), "600", "3000", "20"} << QString();
    // The run so far is counted in the percentage, not stored.
    QTest::newRow("chart closed: its time") << qint32(RunLog::ChartClosed)
                                            << RuntimeValues{started, shownAt, "600", "3000", "0"}
                                            << RuntimeValues{started, shownAt, "900", "3000", "21.4285714285714"}
                                            << QStringLiteral("21.4");
    // 600 / (3000 + 1200) = 14.29 %; only baifenbi is written.
    QTest::newRow("main window shown: the percentage")
        << qint32(RunLog::MainWindowShown) << RuntimeValues{started, shownAt, "600", "3000", "1"}
        << RuntimeValues{started, shownAt, "600", "3000", "14.2857142857143"} << QStringLiteral("14.3");
    // The 1200 s run is added to alltime, 3000 to 4200, and the stored percentage becomes 420 /
    // 4200 = 10.
    QTest::newRow("program end: its run time") << qint32(RunLog::ProgramEnd)
                                               << RuntimeValues{started, shownAt, "420", "3000", "1"}
                                               << RuntimeValues{started, shownAt, "420", "4200", "10"}
                                               << QStringLiteral("10.0");
}

void TestRunLog::moments()
{
    QFETCH(qint32, moment);
    QFETCH(RuntimeValues, before);
    QFETCH(RuntimeValues, after);
    QFETCH(QString, shown);
    TestFolder folder;
    ManualClock clock(Now);
    WriteRuntime(folder, before);
    // The bytes from before the call, from which the expected file is built.
    const QByteArray file = folder.read(QStringLiteral("config.ini"));
    Rwini ini(folder.path());

    const QString led = RunLog(ini, clock).UpdateRunLog(moment);

    if (!shown.isNull())
        QCOMPARE(led, shown);
    const RuntimeValues v = ReadRuntime(folder);
    QCOMPARE(v.starttime, after.starttime);
    QCOMPARE(v.startshow, after.startshow);
    QCOMPARE(v.usetime, after.usetime);
    QCOMPARE(v.alltime, after.alltime);
    QCOMPARE(v.baifenbi, after.baifenbi);
    // Rewriting only the keys whose values differ, with ProfileFile::WriteValue, shows that
    // UpdateRunLog touches no other key and keeps the rest of the file.
    QByteArray expected = file;
    const QStringList keys{"starttime", "startshow", "usetime", "alltime", "baifenbi"};
    const QStringList was{before.starttime, before.startshow, before.usetime, before.alltime, before.baifenbi};
    const QStringList now{after.starttime, after.startshow, after.usetime, after.alltime, after.baifenbi};
    for (int k = 0; k < keys.size(); ++k) {
        if (now[k] != was[k])
            expected = ProfileFile::WriteValue(expected, QStringLiteral("runtime"), keys[k], now[k]);
    }
    QCOMPARE(folder.read(QStringLiteral("config.ini")), expected);
}

// A kind that names no moment writes nothing and only formats the stored baifenbi: it rounds to
// one decimal, gives whole numbers ".0", and shows a negative value as 0.0.
void TestRunLog::otherKindOnlyShows_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<LedDigits>("digits");

    QTest::newRow("7.46") << "7.46"
                          << "7.5" << LedDigits{QChar(), '7', '5'};
    QTest::newRow("42") << "42"
                        << "42.0" << LedDigits{'4', '2', '0'};
    QTest::newRow("99.94") << "99.94"
                           << "99.9" << LedDigits{'9', '9', '9'};
    QTest::newRow("negative, hand-edited") << "-5"
                                           << "0.0" << LedDigits{QChar(), '0', '0'};
}

void TestRunLog::otherKindOnlyShows()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(LedDigits, digits);

    TestFolder folder;
    ManualClock clock(Now);
    WriteRuntime(folder, {"2026/12/13 8:00:00", "2026/12/13 8:30:00", "600", "3000", stored});
    const QByteArray before = folder.read(QStringLiteral("config.ini"));
    Rwini ini(folder.path());

    const QString text = RunLog(ini, clock).UpdateRunLog(NoMoment);
    QCOMPARE(text, shown);
    QCOMPARE(LedDigitsFor(text), digits);
    QCOMPARE(folder.read(QStringLiteral("config.ini")), before);
}

// Any percentage that reaches 100.0 once rounded to one decimal sets usetime, alltime and baifenbi
// to 0 and shows 0.0, whether the moment computed it or only read it. In the chart-closed case,
// usetime 5000 + 50 over alltime 0 plus a 100 s run gives 5050 %.
void TestRunLog::fullPercentResets()
{
    struct Case
    {
        const char *name;
        qint32 kind;
        RuntimeValues values;
    };
    const Case cases[] = {
        // Chart time above run time: a run that ended without being counted.
        {"chart closed at 5050 %",
         RunLog::ChartClosed,
         {Stamp(Now.addSecs(-100)), Stamp(Now.addSecs(-50)), "5000", "0", "0"}},
        {"exactly 100", NoMoment, {"2026/12/13 8:00:00", "2026/12/13 8:00:00", "600", "600", "100"}},
        {"99.95 shows as 100.0", NoMoment, {"2026/12/13 8:00:00", "2026/12/13 8:00:00", "600", "600", "99.95"}},
        {"99.99", NoMoment, {"2026/12/13 8:00:00", "2026/12/13 8:00:00", "600", "600", "99.99"}},
    };
    for (const Case &c : cases) {
        TestFolder folder;
        ManualClock clock(Now);
        WriteRuntime(folder, c.values);
        Rwini ini(folder.path());

        QCOMPARE(RunLog(ini, clock).UpdateRunLog(c.kind), QStringLiteral("0.0"));
        const RuntimeValues v = ReadRuntime(folder);
        QVERIFY2(v.usetime == "0" && v.alltime == "0" && v.baifenbi == "0", c.name);
    }
}

// Missing keys, empty values, and text that is neither a number nor a time all count as 0.
void TestRunLog::unreadableValuesCountAsZero_data()
{
    QTest::addColumn<RuntimeValues>("values");

    QTest::newRow("keys missing") << RuntimeValues{};
    QTest::newRow("keys empty") << RuntimeValues{"", "", "", "", ""};
    QTest::newRow("not numbers or dates") << RuntimeValues{"yesterday", "soon", "abc", "1,5e", "n/a"};
}

void TestRunLog::unreadableValuesCountAsZero()
{
    QFETCH(RuntimeValues, values);

    TestFolder folder;
    ManualClock clock(Now);
    WriteRuntime(folder, values);
    Rwini ini(folder.path());
    RunLog log(ini, clock);

    // The program's whole life, one call after another, never stops.
    QCOMPARE(log.UpdateRunLog(RunLog::MainWindowShown), QStringLiteral("0.0"));
    QCOMPARE(ReadRuntime(folder).baifenbi, QStringLiteral("0"));

    // Closing with an unreadable opening time counts no chart time.
    QCOMPARE(log.UpdateRunLog(RunLog::ChartClosed), QStringLiteral("0.0"));
    QCOMPARE(ReadRuntime(folder).usetime, QStringLiteral("0"));

    // Stamps starttime with now even though the stored value could not be read.
    QCOMPARE(log.UpdateRunLog(RunLog::ProgramStart), QStringLiteral("0.0"));
    QCOMPARE(ReadRuntime(folder).starttime, Stamp(Now));
    // Time moves only when advanced: ChartOpened comes after 300 s and ChartClosed after 300 more,
    // so usetime gains exactly 300.
    clock.advance(300);
    log.UpdateRunLog(RunLog::ChartOpened);
    clock.advance(300);
    // 300 s of chart in 600 s of running; the unreadable alltime counted 0.
    QCOMPARE(log.UpdateRunLog(RunLog::ChartClosed), QStringLiteral("50.0"));
    // ProgramEnd adds the 600 s run to alltime 0, so 300 over 600 still gives 50.
    QCOMPARE(log.UpdateRunLog(RunLog::ProgramEnd), QStringLiteral("50.0"));
    const RuntimeValues v = ReadRuntime(folder);
    QCOMPARE(v.usetime, QStringLiteral("300"));
    QCOMPARE(v.alltime, QStringLiteral("600"));
    QCOMPARE(v.baifenbi, QStringLiteral("50"));
}

// With starttime equal to now and alltime 0 the run time is 0, and each of these kinds then gives
// 0.0 instead of dividing by zero.
void TestRunLog::zeroRunTimeGivesZeroPercent()
{
    for (qint32 kind : {RunLog::ChartClosed, RunLog::MainWindowShown, RunLog::ProgramEnd}) {
        TestFolder folder;
        ManualClock clock(Now);
        // Started this very second on a fresh period.
        WriteRuntime(folder, {Stamp(Now), Stamp(Now), "0", "0", "0"});
        Rwini ini(folder.path());

        QCOMPARE(RunLog(ini, clock).UpdateRunLog(kind), QStringLiteral("0.0"));
        QCOMPARE(ReadRuntime(folder).baifenbi, QStringLiteral("0"));
    }
}

// Stored times later than now add no time: usetime and alltime stay put, and the percentage stays
// 100 / 1000 = 10.0.
void TestRunLog::clockSetBackCountsNothing()
{
    TestFolder folder;
    ManualClock clock(Now);
    // Both stored times lie an hour ahead of now.
    WriteRuntime(folder, {Stamp(Now.addSecs(3600)), Stamp(Now.addSecs(3600)), "100", "1000", "10"});
    Rwini ini(folder.path());
    RunLog log(ini, clock);

    QCOMPARE(log.UpdateRunLog(RunLog::ChartClosed), QStringLiteral("10.0"));
    QCOMPARE(ReadRuntime(folder).usetime, QStringLiteral("100"));
    QCOMPARE(log.UpdateRunLog(RunLog::ProgramEnd), QStringLiteral("10.0"));
    QCOMPARE(ReadRuntime(folder).alltime, QStringLiteral("1000"));

    // A start dated tomorrow is no new day.
    WriteRuntime(folder, {Stamp(Now.addDays(1)), Stamp(Now), "100", "1000", "10"});
    QCOMPARE(log.UpdateRunLog(RunLog::ProgramStart), QStringLiteral("10.0"));
    QCOMPARE(ReadRuntime(folder).usetime, QStringLiteral("100"));
}

// LedDigitsFor rounds to one decimal and splits the result into tens, units and tenths, with null
// tens below 10. Anything that rounds to 100.0 or more, is empty, is not a number or is negative
// gives {null, '0', '0'}, the same as 0.0. 9.96 rounds up to 10.0 and gains a tens digit.
void TestRunLog::ledDigits_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<LedDigits>("digits");

    const QChar none;
    QTest::newRow("21.4") << "21.4" << LedDigits{'2', '1', '4'};
    QTest::newRow("7.5, no tens") << "7.5" << LedDigits{none, '7', '5'};
    QTest::newRow("0.0") << "0.0" << LedDigits{none, '0', '0'};
    QTest::newRow("10.0") << "10.0" << LedDigits{'1', '0', '0'};
    QTest::newRow("whole number") << "42" << LedDigits{'4', '2', '0'};
    QTest::newRow("more decimals are rounded") << "7.46" << LedDigits{none, '7', '5'};
    QTest::newRow("rounds up to 10.0") << "9.96" << LedDigits{'1', '0', '0'};
    QTest::newRow("99.9") << "99.9" << LedDigits{'9', '9', '9'};
    QTest::newRow("99.95 counts as 100") << "99.95" << LedDigits{none, '0', '0'};
    QTest::newRow("100.0") << "100.0" << LedDigits{none, '0', '0'};
    QTest::newRow("250") << "250" << LedDigits{none, '0', '0'};
    QTest::newRow("empty") << "" << LedDigits{none, '0', '0'};
    QTest::newRow("not a number") << "abc" << LedDigits{none, '0', '0'};
    QTest::newRow("negative") << "-3.2" << LedDigits{none, '0', '0'};
}

void TestRunLog::ledDigits()
{
    QFETCH(QString, value);
    QFETCH(LedDigits, digits);
    QCOMPARE(LedDigitsFor(value), digits);
}

QTEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
