// The end-to-end history test's helper, on a program folder's history
// database (beside its config.ini):
//
//   history_tool week <program folder>   writes a week of simulated use up to
//                                        now through the program's own recorder
//   history_tool days <program folder>   prints each day: date, run, rest seconds,
//                                        micro-rests taken and skipped
//   history_tool runs <program folder>   prints each run: start, seconds, mode, end
//   history_tool csv <program folder> <file>   exports the runs as the window does
//
// The simulated week ends at the real clock's now, so the program started
// afterwards shows it as the days just past.
#include "logic/history/historyrecorder.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "state/sqlhistorystore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

// Rest minutes on each of the seven days before today, in two runs; -1: the
// program did not run that day.
constexpr int WeekRest[7][2] = {{6, 5}, {12, 0}, {-1, -1}, {0, 0}, {4, 3}, {10, 8}, {3, 0}};

void Chart(HistoryRecorder &recorder, ManualClock &clock, const QDateTime &at, int minutes, bool manual)
{
    clock.setNow(at);
    recorder.chartStarted(manual ? HistoryRun::Mode::Manual : HistoryRun::Mode::Countdown, at);
    clock.advance(qint64(minutes) * 60);
    recorder.chartEnded(manual ? HistoryRun::End::User : HistoryRun::End::Countdown);
}

int WriteWeek(HistoryStore &store)
{
    const QDateTime now = SystemClock().now();
    ManualClock clock;
    AppState state;
    for (int ago = 7; ago >= 1; --ago) {
        const int *rest = WeekRest[7 - ago];
        if (rest[0] < 0)
            continue;
        const QDate day = now.date().addDays(-ago);
        clock.setNow(QDateTime(day, QTime(9, 0)));
        HistoryRecorder recorder(store, clock, state);
        recorder.programStarted();
        if (rest[0] > 0)
            Chart(recorder, clock, QDateTime(day, QTime(10, 30)), rest[0], false);
        if (rest[1] > 0)
            Chart(recorder, clock, QDateTime(day, QTime(15, 0)), rest[1], true);
        clock.setNow(QDateTime(day, QTime(18, 0)));
        recorder.programEnded();
    }
    // Today: an hour ago the program started, and six minutes of rest.
    clock.setNow(now.addSecs(-3600));
    HistoryRecorder today(store, clock, state);
    today.programStarted();
    Chart(today, clock, now.addSecs(-1800), 6, false);
    clock.setNow(now);
    today.programEnded();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The program's names: the same per-user folders as the program.
    QCoreApplication::setApplicationName(QStringLiteral("quellmor"));
    QCoreApplication::setOrganizationName(QStringLiteral("quellmor"));
    const QStringList args = app.arguments();
    if (args.size() != 3 &&
        !(args.size() == 4 && (args[1] == QLatin1String("csv") || args[1] == QLatin1String("lock")))) {
        std::fprintf(stderr, "usage: history_tool week|days|runs <program folder>, history_tool csv <program folder> "
                             "<file>, history_tool lock <program folder> <seconds>\n");
        return 2;
    }
    Rwini ini(args[2]);
    if (args[1] == QLatin1String("lock")) {
        // Another program holding the database for a while, as sqlite3's
        // BEGIN IMMEDIATE does; says "locked" once it holds it.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        db.setDatabaseName(HistoryStore::PathBeside(ini));
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            std::fprintf(stderr, "could not lock: %s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        std::printf("locked\n");
        std::fflush(stdout);
        QThread::msleep(static_cast<unsigned long>(args[3].toDouble() * 1000));
        q.exec(QStringLiteral("ROLLBACK"));
        return 0;
    }
    SqlHistoryStore store(HistoryStore::PathBeside(ini));
    int status = 0;
    store.setProblemHandler([&status](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        status = 1;
    });
    QTextStream out(stdout);
    if (args[1] == QLatin1String("week")) {
        WriteWeek(store);
    } else if (args[1] == QLatin1String("days")) {
        for (const HistoryDay &d : store.days())
            out << d.day.toString(Qt::ISODate) << ' ' << d.runSeconds << ' ' << d.restSeconds << ' ' << d.microTaken
                << ' ' << d.microSkipped << ' ' << d.callDeferred << '\n';
    } else if (args[1] == QLatin1String("runs")) {
        for (const HistoryRun &r : store.runs())
            out << r.start.toString(Qt::ISODate) << ' ' << r.seconds << ' '
                << (r.mode == HistoryRun::Mode::Manual ? "manual" : "countdown") << ' '
                << (r.end == HistoryRun::End::User         ? "user"
                    : r.end == HistoryRun::End::ProgramEnd ? "exit"
                                                           : "ranout")
                << '\n';
    } else if (args[1] == QLatin1String("csv")) {
        ManualClock clock;
        AppState state;
        HistoryRecorder recorder(store, clock, state);
        QString reason;
        if (recorder.exportCsv(args[3], &reason) < 0) {
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            return 1;
        }
    } else {
        std::fprintf(stderr, "unknown command %s\n", qPrintable(args[1]));
        return 2;
    }
    store.close();
    return status;
}
