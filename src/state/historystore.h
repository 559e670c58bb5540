#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtPlugin>

#include <functional>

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
// in it, the daily goal in minutes that held when it was last recorded, the
// micro-rests taken and skipped in it, and the rests (reminders and
// micro-rests) that waited for a call's end.
struct HistoryDay
{
    QDate day;
    qint64 runSeconds = 0;
    qint64 restSeconds = 0;
    qint32 goalMinutes = 0;
    qint32 microTaken = 0;
    qint32 microSkipped = 0;
    qint32 callDeferred = 0;
    bool operator==(const HistoryDay &) const = default;
};

// The eye-rest history's database (history.db) beside config.ini: every
// chart run and every day's run time. It knows nothing of clocks or goals,
// only what it is told to keep. The SQLite one is SqlHistoryStore; the
// program reaches it through LazyHistoryStore, which loads it only when it
// is first needed. Nothing here ever touches config.ini.
class HistoryStore
{
public:
    using ProblemHandler = std::function<void(const QString &message)>;

    // The database beside the settings file in use.
    static QString PathBeside(const Rwini &ini);
    // A database that lives in memory only, for tests and benchmarks.
    static QString InMemory() { return QStringLiteral(":memory:"); }

    virtual ~HistoryStore() = default;

    // Receives each problem once, in plain Chinese; problems found before it
    // was set are handed to it at once.
    virtual void setProblemHandler(ProblemHandler handler) = 0;

    // At the program's start, without opening the database: a file that is
    // no SQLite database at all (or cannot be read) is set aside now.
    virtual void checkFile() = 0;

    // Opens the database now (at its first use otherwise); false when not
    // even a database in memory could be had.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // Writes what is held, waiting for a lock longer than a write in the
    // middle of the program's work does; what still cannot be written is
    // kept in a file beside the database and added at the next open. A
    // database in memory stays as long as the store.
    virtual void close() = 0;

    // In one transaction: adds the days' run and rest seconds and micro-rest
    // counts to what they hold (a day not there yet is made), sets each day's goal to the one
    // given with it, and keeps the run when there is one. False when it
    // could not be written now: it is then held, shown by days() and runs(),
    // and written at the next chance (the next add(), flush() or close()).
    virtual bool add(const QList<HistoryDay> &days, const HistoryRun *run = nullptr) = 0;
    // Writes what is held; true when nothing waits any more.
    virtual bool flush() = 0;
    // Whether something is held that could not be written yet.
    virtual bool hasUnsaved() const = 0;
    // Copies what the log beside the database holds into it, at a moment
    // when nobody waits for it (the close does it too).
    virtual void checkpoint() = 0;

    // The days from the given one on (all without one), oldest first.
    virtual QList<HistoryDay> days(const QDate &from = QDate()) = 0;
    // Every run, oldest first.
    virtual QList<HistoryRun> runs() = 0;
    // The same, made ready to be read once on any thread, with connections
    // of its own (tens of thousands of runs take a while to read): what
    // this thread holds is taken now, the files are read by the call.
    using RunsReader = std::function<QList<HistoryRun>()>;
    virtual RunsReader runsReader() = 0;
};

// Why the file at path is no history database at all, found without
// opening it: it is a folder, or it does not begin as an SQLite database
// does. Empty when it is missing, cannot be read (that is not damage: it
// may be another user's) or may be one.
QString HistoryFileProblem(const QString &path);
// Renames the file at path (and its log and index) to path.damaged, or
// path.damaged-2 and on when that is taken. The new name, or empty when the
// file is missing, belongs to another user or cannot be renamed.
QString SetAsideHistoryFile(const QString &path);
// The file beside a history database where what could not be written into
// it waits for the next start.
inline QString UnsavedHistoryPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".unsaved");
}
// The history file this user's runs go to where the one beside the settings
// cannot be written (in the user's own data folder).
QString OwnHistoryPath(const QString &databasePath);
// What the user is told when a file was set aside.
QString SetAsideText(const QString &path, const QString &reason, const QString &aside);

// The plug-in quellmor_historydb offers the SQLite store: Qt SQL and the
// SQLite driver cost a program that only waits in the tray resident memory
// (about 0.15 MB for Qt SQL merely linked, 1.7 MB with a database open), so
// they come with the plug-in when the history is first needed.
class HistoryStoreFactory
{
public:
    virtual ~HistoryStoreFactory() = default;
    virtual HistoryStore *createHistoryStore(const QString &path) = 0;
};

#define HistoryStoreFactory_iid "org.quellmor.HistoryStoreFactory/2"
Q_DECLARE_INTERFACE(HistoryStoreFactory, HistoryStoreFactory_iid)
