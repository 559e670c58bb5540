#include "logic/history/historycsv.h"
#include "logic/history/historyrecorder.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/sqlhistorystore.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// The recording of the program's moments into the history database, with a
// manual clock: each case is a script of the program's life, run against a
// real database file, and what the file holds afterwards.
namespace {

const QDate Day0(2026, 12, 10);

QString DayText(const HistoryDay &d)
{
    QString text = QStringLiteral("%1 run %2 rest %3 goal %4")
                       .arg(d.day.toString(Qt::ISODate))
                       .arg(d.runSeconds)
                       .arg(d.restSeconds)
                       .arg(d.goalMinutes);
    if (d.microTaken || d.microSkipped)
        text += QStringLiteral(" micro %1/%2").arg(d.microTaken).arg(d.microSkipped);
    return text;
}

QString RunText(const HistoryRun &r)
{
    return QStringLiteral("%1 %2s %3 %4")
        .arg(r.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .arg(r.seconds)
        .arg(r.mode == HistoryRun::Mode::Manual ? "manual" : "countdown")
        .arg(r.end == HistoryRun::End::User         ? "user"
             : r.end == HistoryRun::End::ProgramEnd ? "exit"
                                                    : "ran out");
}

// The program's life against one history file: each program run makes its
// own store and recorder over it, as the program does at each start.
struct Life
{
    TestFolder folder;
    ManualClock clock;
    AppState state;
    std::unique_ptr<SqlHistoryStore> store;
    std::unique_ptr<HistoryRecorder> recorder;

    QString path() const { return folder.file("history.db"); }

    // "<day> <hh:mm[:ss]> <what> [<how>]": day 0 is Day0. What: start (the
    // program), chart countdown|manual, end ranout|user, beat (a heartbeat),
    // goal <minutes>, micro taken|skipped, exit (the program's orderly end), kill (its end
    // without one), jump (the wall clock set to that moment while no time
    // passes: set by hand, or a suspend and resume).
    void step(const QString &line)
    {
        const QStringList w = line.split(QLatin1Char(' '));
        const QTime time = QTime::fromString(w[1], w[1].size() > 5 ? "H:mm:ss" : "H:mm");
        QVERIFY2(time.isValid(), qPrintable(line));
        const QString what = w[2];
        if (what == "jump") {
            clock.jump(clock.now().secsTo(QDateTime(Day0.addDays(w[0].toInt()), time)));
            return;
        }
        clock.setNow(QDateTime(Day0.addDays(w[0].toInt()), time));
        if (what == "start") {
            store = std::make_unique<SqlHistoryStore>(path());
            recorder = std::make_unique<HistoryRecorder>(*store, clock, state);
            recorder->programStarted();
        } else if (what == "chart") {
            recorder->chartStarted(w[3] == "manual" ? HistoryRun::Mode::Manual : HistoryRun::Mode::Countdown,
                                   clock.now());
        } else if (what == "end") {
            recorder->chartEnded(w[3] == "user" ? HistoryRun::End::User : HistoryRun::End::Countdown);
        } else if (what == "micro") {
            recorder->microRest(w[3] == "taken");
        } else if (what == "beat") {
            recorder->heartbeat();
        } else if (what == "goal") {
            state.GoalMinutes = w[3].toInt();
        } else if (what == "exit" || what == "kill") {
            if (what == "exit")
                recorder->programEnded();
            recorder.reset();
            store.reset();
        } else {
            QFAIL(qPrintable("unknown step: " + line));
        }
    }
};

} // namespace

class TestHistoryRecorder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recording_data()
    {
        QTest::addColumn<QStringList>("life");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("runs");

        QTest::newRow("one run") << QStringList{"0 9:00 start", "0 9:30 chart countdown", "0 9:35 end ranout",
                                                "0 10:00 exit"}
                                 << QStringList{"2026-12-10 run 3600 rest 300 goal 10"}
                                 << QStringList{"2026-12-10 09:30:00 300s countdown ran out"};
        QTest::newRow("two runs a day") << QStringList{"0 9:00 start",       "0 9:30 chart manual",
                                                       "0 9:40 end user",    "0 14:00 chart countdown",
                                                       "0 14:05 end ranout", "0 18:00 exit"}
                                        << QStringList{"2026-12-10 run 32400 rest 900 goal 10"}
                                        << QStringList{"2026-12-10 09:30:00 600s manual user",
                                                       "2026-12-10 14:00:00 300s countdown ran out"};
        QTest::newRow("a run across midnight")
            << QStringList{"0 23:00 start", "0 23:55 chart manual", "1 0:07 end user", "1 1:00 exit"}
            << QStringList{"2026-12-10 run 3600 rest 300 goal 10", "2026-12-11 run 3600 rest 420 goal 10"}
            << QStringList{"2026-12-10 23:55:00 720s manual user"};
        QTest::newRow("a program run across two midnights")
            << QStringList{"0 22:00 start", "2 2:00 exit"}
            << QStringList{"2026-12-10 run 7200 rest 0 goal 10", "2026-12-11 run 86400 rest 0 goal 10",
                           "2026-12-12 run 7200 rest 0 goal 10"}
            << QStringList{};
        // Day 1 the program did not run; day 2 it ran without a chart run.
        QTest::newRow("a day with no run")
            << QStringList{"0 9:00 start",       "0 10:00 chart countdown",
                           "0 10:10 end ranout", "0 12:00 exit",
                           "2 9:00 start",       "2 11:00 exit"}
            << QStringList{"2026-12-10 run 10800 rest 600 goal 10", "2026-12-12 run 7200 rest 0 goal 10"}
            << QStringList{"2026-12-10 10:00:00 600s countdown ran out"};
        // The day keeps the goal that held when it was last written.
        QTest::newRow("two program runs in a day")
            << QStringList{"0 8:00 start",         "0 8:30 chart countdown", "0 8:35 end ranout",
                           "0 9:00 exit",          "0 13:00 goal 15",        "0 13:00 start",
                           "0 13:10 chart manual", "0 13:30 end user",       "0 14:00 exit"}
            << QStringList{"2026-12-10 run 7200 rest 1500 goal 15"}
            << QStringList{"2026-12-10 08:30:00 300s countdown ran out", "2026-12-10 13:10:00 1200s manual user"};
        QTest::newRow("the program ends during a run")
            << QStringList{"0 9:00 start", "0 9:10 chart manual", "0 9:20 exit"}
            << QStringList{"2026-12-10 run 1200 rest 600 goal 10"}
            << QStringList{"2026-12-10 09:10:00 600s manual exit"};
        // A micro-rest is written when it ends, with the run time up to it:
        // a program killed later keeps both. Two in the same second (no run
        // time between) count both.
        QTest::newRow("micro-rests, then killed")
            << QStringList{"0 9:00 start",         "0 9:20 micro taken",  "0 9:20 micro skipped",
                           "0 9:40 micro skipped", "0 10:00 micro taken", "0 10:05 kill"}
            << QStringList{"2026-12-10 run 3600 rest 0 goal 10 micro 2/2"} << QStringList{};
        QTest::newRow("micro-rests on two days")
            << QStringList{"0 23:00 start", "0 23:40 micro taken", "1 0:20 micro skipped", "1 1:00 exit"}
            << QStringList{"2026-12-10 run 3600 rest 0 goal 10 micro 1/0",
                           "2026-12-11 run 3600 rest 0 goal 10 micro 0/1"}
            << QStringList{};
        QTest::newRow("an end without a start") << QStringList{"0 9:00 start", "0 9:10 end user", "0 9:20 exit"}
                                                << QStringList{"2026-12-10 run 1200 rest 0 goal 10"} << QStringList{};
        // Once the database is open, the run time is saved every ten minutes
        // of heartbeats, so a killed program loses at most that.
        QTest::newRow("killed after a run")
            << QStringList{"0 9:00 start", "0 9:10 chart countdown", "0 9:15 end ranout", "0 9:20 beat", "0 9:25 beat",
                           "0 9:29 kill"}
            << QStringList{"2026-12-10 run 1500 rest 300 goal 10"}
            << QStringList{"2026-12-10 09:10:00 300s countdown ran out"};
        QTest::newRow("killed while idle in the tray")
            << QStringList{"0 9:00 start", "0 9:20 beat", "0 11:00 beat", "0 11:30 kill"} << QStringList{}
            << QStringList{};
        // Time the clock took back is no time; what lay before it is unknown.
        QTest::newRow("clock set back") << QStringList{"0 10:00 start", "0 10:10 chart manual", "0 9:00 end user",
                                                       "0 8:00 exit"}
                                        << QStringList{} << QStringList{"2026-12-10 10:10:00 0s manual user"};
        // A clock set forward, or a machine asleep, is a gap: only the time
        // the program ran counts, at the end of the span, and a chart run
        // across a suspend keeps only its waking minutes.
        QTest::newRow("clock set forward") << QStringList{"0 9:00 start", "0 9:05 beat", "0 11:50 jump", "0 12:00 exit"}
                                           << QStringList{"2026-12-10 run 900 rest 0 goal 10"} << QStringList{};
        QTest::newRow("suspended during a chart run")
            << QStringList{"0 9:00 start", "0 9:10 chart manual", "0 11:10 jump", "0 11:15 end user", "0 11:20 exit"}
            << QStringList{"2026-12-10 run 1200 rest 300 goal 10"}
            << QStringList{"2026-12-10 09:10:00 300s manual user"};
        QTest::newRow("a jump of a year and more")
            << QStringList{"0 9:00 start", "0 9:00 beat", "400 9:00 jump", "400 9:01 beat", "400 9:01 exit"}
            << QStringList{"2028-01-14 run 60 rest 0 goal 10"} << QStringList{};
        QTest::newRow("heartbeats across a jump")
            << QStringList{"0 9:00 start", "0 9:10 chart countdown", "0 9:15 end ranout", "0 9:16 beat",
                           "0 12:00 jump", "0 12:00 beat",           "0 12:30 beat",      "0 12:31 exit"}
            << QStringList{"2026-12-10 run 2820 rest 300 goal 10"}
            << QStringList{"2026-12-10 09:10:00 300s countdown ran out"};
    }
    void recording()
    {
        QFETCH(QStringList, life);
        QFETCH(QStringList, days);
        QFETCH(QStringList, runs);
        Life l;
        for (const QString &step : life) {
            l.step(step);
            if (QTest::currentTestFailed())
                return;
        }
        l.recorder.reset();
        l.store.reset();
        SqlHistoryStore after(l.path());
        QStringList gotDays;
        for (const HistoryDay &d : after.days())
            gotDays << DayText(d);
        QStringList gotRuns;
        for (const HistoryRun &r : after.runs())
            gotRuns << RunText(r);
        QCOMPARE(gotDays, days);
        QCOMPARE(gotRuns, runs);
    }

    // A program waiting in the tray does not open the database: the SQLite
    // driver would cost it memory for nothing.
    void idleInTheTrayOpensNothing()
    {
        Life l;
        l.step("0 9:00 start");
        for (int i = 0; i < 3 * 3600; ++i) {
            l.clock.advance(1);
            l.recorder->heartbeat();
        }
        QVERIFY(!l.store->isOpen());
        l.step("0 12:00 exit");
        SqlHistoryStore after(l.path());
        QCOMPARE(after.days(), (QList<HistoryDay>{{Day0, 3 * 3600, 0, 10}}));
    }

    void secondsByDay_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<DaySeconds>>("split");
        const QDate d(2026, 12, 31);
        QTest::newRow("same day") << QDateTime(d, QTime(9, 0)) << QDateTime(d, QTime(9, 5, 30))
                                  << QList<DaySeconds>{{d, 330}};
        QTest::newRow("to midnight") << QDateTime(d, QTime(23, 0)) << QDateTime(d.addDays(1), QTime(0, 0))
                                     << QList<DaySeconds>{{d, 3600}};
        QTest::newRow("across the year's end")
            << QDateTime(d, QTime(23, 59, 50)) << QDateTime(d.addDays(1), QTime(0, 0, 5))
            << QList<DaySeconds>{{d, 10}, {d.addDays(1), 5}};
        QTest::newRow("backwards") << QDateTime(d, QTime(9, 0)) << QDateTime(d, QTime(8, 0)) << QList<DaySeconds>{};
        QTest::newRow("no time") << QDateTime(d, QTime(9, 0)) << QDateTime(d, QTime(9, 0)) << QList<DaySeconds>{};
    }
    void secondsByDay()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<DaySeconds>, split);
        QCOMPARE(SecondsByDay(from, to), split);
    }

    // The window sees the run time up to now, saved or not, and today's goal.
    void figuresCountTheTimeNotSavedYet()
    {
        Life l;
        l.step("0 9:00 start");
        l.step("0 9:30 chart countdown");
        l.step("0 9:42 end ranout");
        l.clock.setNow(QDateTime(Day0, QTime(11, 0)));
        l.state.GoalMinutes = 15;
        const HistoryFigures f = l.recorder->figures(HistorySpan::Days);
        QCOMPARE(f.bars.size(), DayBars);
        QCOMPARE(f.bars.last().first, Day0);
        QCOMPARE(f.bars.last().restMinutes, 12.0);
        QCOMPARE(f.bars.last().percent, 10.0); // 720 s of 7200 s
        QCOMPARE(f.goalMinutes, 15);
        QCOMPARE(f.goalPercent, 80);
        // Asking writes nothing.
        l.recorder.reset();
        l.store.reset();
        SqlHistoryStore after(l.path());
        QCOMPARE(after.days().constFirst().runSeconds, 42 * 60);
    }

    void exportsEveryRun()
    {
        Life l;
        for (const char *step : {"0 9:00 start", "0 9:30 chart countdown", "0 9:35 end ranout", "1 8:00 chart manual",
                                 "1 8:01:30 end user", "1 9:00 exit", "1 10:00 start"})
            l.step(step);
        const QString path = l.folder.file("导出/runs.csv");
        QDir().mkpath(l.folder.file("导出"));
        QString reason;
        QCOMPARE(l.recorder->exportCsv(path, &reason), 2);
        QCOMPARE(l.folder.read("导出/runs.csv"),
                 QByteArray("\xEF\xBB\xBF") + QStringLiteral("开始时间,时长（秒）,时长（分钟）,模式,结束方式\r\n"
                                                             "2026-12-10 09:30:00,300,5.0,倒计时模式,时间到\r\n"
                                                             "2026-12-11 08:00:00,90,1.5,手动模式,中途离开\r\n")
                                                  .toUtf8());

        QCOMPARE(l.recorder->exportCsv(l.folder.file("missing/runs.csv"), &reason), -1);
        QCOMPARE(reason, QStringLiteral("所在的文件夹不存在"));
        QVERIFY(!QFileInfo::exists(ExportNotePath()));
    }

    // An export killed while it wrote leaves its temporary beside the chosen
    // file: the next start removes that one, and nothing else there, not
    // the user's own copies of the file.
    void exportKilledMidwayIsCleanedAtTheNextStart()
    {
        Life l;
        QDir().mkpath(l.folder.file("导出"));
        for (const char *name :
             {"导出/用眼记录.csv", "导出/.用眼记录.csv.quellmor-tmp-Ab12Cd", "导出/用眼记录.csv.backup", "导出/用眼记录.csv.2025q4",
              "导出/用眼记录.csv.Ab12Cd", "导出/.other.csv.quellmor-tmp-Ab12Cd"})
            l.folder.write(name, "x");
        QDir().mkpath(QFileInfo(ExportNotePath()).absolutePath());
        QFile note(ExportNotePath());
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write(l.folder.file("导出/用眼记录.csv").toUtf8());
        note.close();
        l.step("0 9:00 start");
        QVERIFY(!QFileInfo::exists(l.folder.file("导出/.用眼记录.csv.quellmor-tmp-Ab12Cd")));
        for (const char *name : {"导出/用眼记录.csv", "导出/用眼记录.csv.backup", "导出/用眼记录.csv.2025q4",
                                 "导出/用眼记录.csv.Ab12Cd", "导出/.other.csv.quellmor-tmp-Ab12Cd"})
            QVERIFY2(QFileInfo::exists(l.folder.file(name)), name);
        QVERIFY(!QFileInfo::exists(ExportNotePath()));
    }

private:
    TestFolder m_data; // the user's data folder, the test's own
private Q_SLOTS:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path())); }
};

QTEST_GUILESS_MAIN(TestHistoryRecorder)
#include "tst_historyrecorder.moc"
