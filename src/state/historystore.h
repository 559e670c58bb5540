#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Rwini;

// One chart run as the history keeps it.
struct HistoryRun
{
    enum class Mode { Countdown, Manual };
    // How it ended: its time ran out, the user left it, or the program
    // ended while it showed.
    enum class End { Countdown, User, ProgramEnd };

    QDateTime start;
    qint64 seconds = 0;
    Mode mode = Mode::Countdown;
    End end = End::Countdown;
};

// One calendar day: how long the program ran and how long the chart showed
// in it, and the daily goal in minutes that held when it was last recorded.
struct HistoryDay
{
    QDate day;
    qint64 runSeconds = 0;
    qint64 restSeconds = 0;
    qint32 goalMinutes = 0;
    bool operator==(const HistoryDay &) const = default;
};

// The eye-rest history: an SQLite database (history.db) beside config.ini,
// through Qt SQL. It holds every chart run and every day's run time; it
// knows nothing of clocks or goals, only what it is told to keep.
//
// The database is opened at its first use, not before: the SQLite driver
// costs a program that only waits in the tray more than a megabyte.
// Every write is one transaction. A file that cannot be opened or is
// damaged is set aside (renamed, kept) and a new database started; when
// even that fails, the history of this run is kept in memory. Each kind of
// problem is told once, in plain Chinese, through the problem handler.
// Nothing here ever touches config.ini.
class HistoryStore
{
public:
    using ProblemHandler = std::function<void(const QString &message)>;

    // The database beside the settings file in use.
    static QString PathBeside(const Rwini &ini);
    // A database that lives in memory only, for tests and benchmarks.
    static QString InMemory() { return QStringLiteral(":memory:"); }

    explicit HistoryStore(QString path);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // Receives each problem once; problems found before it was set are
    // handed to it at once.
    void setProblemHandler(ProblemHandler handler);

    // At the program's start, without opening the database: a file that is
    // no SQLite database at all (or cannot be read) is set aside now.
    void checkFile();

    // Opens the database now (at its first use otherwise); false when even a
    // database in memory could not be had.
    bool open() { return ensureOpen(); }

    // In one transaction: adds the days' run and rest seconds to what they
    // hold (a day not there yet is made), sets each day's goal to the one
    // given with it, and keeps the run when there is one. False when it
    // could not be kept.
    bool add(const QList<HistoryDay> &days, const HistoryRun *run = nullptr);

    // Copies what the log beside the database holds into it, at a moment
    // when nobody waits for it (the close does it too).
    void checkpoint();

    // The days from the given one on (all without one), oldest first.
    QList<HistoryDay> days(const QDate &from = QDate());
    // Every run, oldest first.
    QList<HistoryRun> runs();

    bool isOpen() const;
    void close();
    const QString &path() const { return m_path; }
    // Where the database was set aside this run; empty when it was not.
    const QString &setAsidePath() const { return m_asidePath; }
    // True when the history of this run can only be kept in memory.
    bool inMemoryOnly() const { return m_memoryOnly; }

private:
    enum class Problem { SetAside, Unusable, WriteFailed, ReadFailed };
    struct Connection;

    bool ensureOpen();
    bool openAt(const QString &path, bool *damaged);
    bool setAside(const QString &reason);
    void fallBackToMemory(const QString &reason);
    void report(Problem problem, const QString &message);

    QString m_path;
    QString m_asidePath;
    QString m_failure; // why the last opening failed
    std::unique_ptr<Connection> m_db;
    bool m_memoryOnly = false;
    QSet<int> m_told;
    QStringList m_untold;
    ProblemHandler m_handler;
};
