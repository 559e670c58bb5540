#pragma once

#include "state/historystore.h"
#include "state/toldonce.h"

#include <QStringList>

class QSqlDatabase;
class QSqlError;

#include <functional>
#include <memory>
#include <optional>

// The eye-rest history in an SQLite database through Qt SQL.
//
// The database is opened at its first use, not before. Every write is one
// transaction; what cannot be written now (another program holds the file,
// the disk is full) is held and written at the next chance, and what is
// still held when the store closes goes into a small file beside the
// database, added at the next open. A damaged file of the user's own is set
// aside (renamed, kept) and a new database started. A file that cannot be
// written (read-only, another user's, or made by a newer version of the
// program) is only read: new runs go into the user's own database at
// fallbackPath, and the history shows both. A problem is told once while it
// lasts; a lasting write failure is told when it has outlived a retry, and
// its end too.
class SqlHistoryStore final : public HistoryStore
{
public:
    // The schema this version writes; a file of a later one is only read.
    static constexpr int SchemaVersion = 3;
    // How long a write waits for another program's lock: in the middle of
    // the program's work, and at its end, when nobody waits for it.
    static constexpr int BusyWaitMs = 250;
    static constexpr int CloseWaitMs = 800;

    // fallbackPath: where new runs go when path cannot be written; empty for
    // the user's own data folder.
    explicit SqlHistoryStore(QString path, QString fallbackPath = QString());
    ~SqlHistoryStore() override;
    SqlHistoryStore(const SqlHistoryStore &) = delete;
    SqlHistoryStore &operator=(const SqlHistoryStore &) = delete;

    void setProblemHandler(ProblemHandler handler) override;
    void checkFile() override;
    bool open() override;
    bool isOpen() const override;
    void close() override;
    bool add(const QList<HistoryDay> &days, const HistoryRun *run = nullptr) override;
    bool flush() override;
    bool hasUnsaved() const override { return !m_held.isEmpty(); }
    void checkpoint() override;
    QList<HistoryDay> days(const QDate &from = QDate()) override;
    QList<HistoryRun> runs() override;
    RunsReader runsReader() override;

    const QString &path() const { return m_path; }
    const QString &fallbackPath() const { return m_fallbackPath; }
    // Where the database was set aside this run; empty when it was not.
    const QString &setAsidePath() const { return m_asidePath; }
    // True when the database at path is only read, its new runs going to
    // the fallback.
    bool readOnly() const { return m_main == Main::ReadOnly || m_main == Main::Unusable; }
    // The file that keeps what could not be written when the store closed.
    static QString UnsavedPath(const QString &databasePath) { return UnsavedHistoryPath(databasePath); }

private:
    // One write: days and perhaps a run, kept or dropped whole.
    struct Batch
    {
        QList<HistoryDay> days;
        std::optional<HistoryRun> run;
    };
    // What the file at path is to this run of the program.
    enum class Main { NotOpen, Writable, ReadOnly, Unusable };
    enum class Problem { SetAside, CannotWrite, Newer, Lasting, Dropped, Recovered, ReadFailed, Unsaved, Restored };
    enum class Outcome { Written, Held, Dropped };
    struct Connection;

    bool ensureOpen();
    bool openMain();
    bool openExtra();
    bool ensureSchema(Connection &c, int version);
    bool setAside(const QString &reason);
    void cannotWrite(const QString &reason);
    Outcome writeHeld();
    // Reads the database at path with read (which starts from empty), on
    // the set-aside file's successor when it proves damaged.
    void readMain(const std::function<bool(QSqlDatabase &, QSqlError *)> &read);
    bool writeBatches(Connection &c, QString *error, int *code);
    void readUnsavedFiles();
    void keepUnsaved();
    void report(Problem problem, const QString &message);
    Connection *writeTarget();

    QString m_path;
    QString m_fallbackPath;
    QString m_asidePath;
    std::unique_ptr<Connection> m_mainDb;
    std::unique_ptr<Connection> m_extraDb;
    Main m_main = Main::NotOpen;
    QList<Batch> m_held;
    QStringList m_unsavedFiles; // read into m_held, removed once it is written
    bool m_unsavedRead = false;
    int m_restored = 0;    // batches read from those files
    QString m_openError;   // why the last opening failed for a passing reason
    int m_failedTries = 0; // writes failed in a row for a passing reason
    bool m_toldLasting = false;
    ToldOnce m_problems;
};
