#pragma once

#include "state/historystore.h"
#include "state/toldonce.h"

#include <QSet>
#include <QStringList>

#include <memory>

// The eye-rest history in an SQLite database through Qt SQL.
//
// The database is opened at its first use, not before. Every write is one
// transaction. A file that cannot be opened or is damaged is set aside
// (renamed, kept) and a new database started; when even that fails, the
// history of this run is kept in memory. Each kind of problem is told once.
class SqlHistoryStore final : public HistoryStore
{
public:
    explicit SqlHistoryStore(QString path);
    ~SqlHistoryStore() override;
    SqlHistoryStore(const SqlHistoryStore &) = delete;
    SqlHistoryStore &operator=(const SqlHistoryStore &) = delete;

    void setProblemHandler(ProblemHandler handler) override;
    void checkFile() override;
    bool open() override { return ensureOpen(); }
    bool isOpen() const override;
    void close() override;
    bool add(const QList<HistoryDay> &days, const HistoryRun *run = nullptr) override;
    void checkpoint() override;
    QList<HistoryDay> days(const QDate &from = QDate()) override;
    QList<HistoryRun> runs() override;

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
    ToldOnce m_problems;
};
