#include "sqlhistorystore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// SQLite's primary result codes that say the file itself is the trouble:
// it is no database, it is damaged, or it cannot be opened or written as
// it is. A busy, full or failing disk is not the file's fault: the file is
// then kept where it is for the next run.
bool FileIsTheTrouble(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return false;
    switch (code) {
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 11: // SQLITE_CORRUPT
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
    case 26: // SQLITE_NOTADB
        return true;
    default:
        return false;
    }
}

QString ErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QCoreApplication::translate("HistoryStore", "未知错误") : text;
}

constexpr const char *RunStartFormat = "yyyy-MM-dd HH:mm:ss";

QString ModeName(HistoryRun::Mode mode)
{
    return mode == HistoryRun::Mode::Manual ? QStringLiteral("manual") : QStringLiteral("countdown");
}

QString EndName(HistoryRun::End end)
{
    switch (end) {
    case HistoryRun::End::User:
        return QStringLiteral("user");
    case HistoryRun::End::ProgramEnd:
        return QStringLiteral("exit");
    case HistoryRun::End::Countdown:
        break;
    }
    return QStringLiteral("countdown");
}

HistoryRun::End EndFromName(const QString &name)
{
    if (name == QLatin1String("user"))
        return HistoryRun::End::User;
    if (name == QLatin1String("exit"))
        return HistoryRun::End::ProgramEnd;
    return HistoryRun::End::Countdown;
}

// A days table made before micro-rests were kept gains their two columns,
// zero on every day it holds; its rows stay as they are.
bool addMicroColumns(QSqlQuery &q)
{
    if (!q.exec(QStringLiteral("PRAGMA table_info(days)")))
        return false;
    bool taken = false;
    bool skipped = false;
    while (q.next()) {
        const QString column = q.value(1).toString();
        taken = taken || column == QLatin1String("micro_taken");
        skipped = skipped || column == QLatin1String("micro_skipped");
    }
    q.finish();
    return (taken || q.exec(QStringLiteral("ALTER TABLE days ADD COLUMN micro_taken INTEGER NOT NULL DEFAULT 0"))) &&
           (skipped || q.exec(QStringLiteral("ALTER TABLE days ADD COLUMN micro_skipped INTEGER NOT NULL DEFAULT 0")));
}

} // namespace

// The named Qt SQL connection of one store; its name is its own, so that
// several stores (in tests) never share one.
struct SqlHistoryStore::Connection
{
    explicit Connection(const SqlHistoryStore *owner)
        : name(QStringLiteral("quellmor-history-%1").arg(quintptr(owner), 0, 16))
        , db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name))
    {}
    ~Connection()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QString name;
    QSqlDatabase db;
    QString openPath;
};

SqlHistoryStore::SqlHistoryStore(QString path)
    : m_path(std::move(path))
{}

SqlHistoryStore::~SqlHistoryStore() = default;

void SqlHistoryStore::setProblemHandler(ProblemHandler handler)
{
    m_problems.setHandler(std::move(handler));
}

void SqlHistoryStore::report(Problem problem, const QString &message)
{
    m_problems.tell(int(problem), message);
}

bool SqlHistoryStore::isOpen() const
{
    return m_db && m_db->db.isOpen();
}

void SqlHistoryStore::close()
{
    // A database in memory is gone once closed: it lives as long as the store.
    if (m_db && m_db->openPath != InMemory())
        m_db->db.close();
}

void SqlHistoryStore::checkFile()
{
    if (m_path == InMemory() || isOpen())
        return;
    const QString reason = HistoryFileProblem(m_path);
    if (!reason.isEmpty() && !setAside(reason))
        fallBackToMemory(reason);
}

bool SqlHistoryStore::openAt(const QString &path, bool *damaged)
{
    *damaged = false;
    QSqlDatabase &db = m_db->db;
    db.close();
    db.setDatabaseName(path);
    // Another program reading the file holds a write back this long at most.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
    m_db->openPath = path;
    auto fail = [&](const QSqlError &error) {
        *damaged = FileIsTheTrouble(error);
        m_failure = ErrorText(error);
        db.close();
        return false;
    };
    if (!db.open())
        return fail(db.lastError());
    QSqlQuery q(db);
    const bool inMemory = path == InMemory();
    // A write-ahead log with normal syncing: a commit costs no wait for the
    // disk, and a crash or a power cut loses at most the last commits,
    // never the database.
    if (!inMemory && !q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return fail(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return fail(q.lastError());
    // The log is copied into the database by checkpoint() and at the close,
    // not by whichever commit happens to fill it: a run's end would wait for
    // the disk then.
    if (!inMemory && !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")))
        return fail(q.lastError());
    if (!inMemory) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            return fail(q.lastError());
        if (!q.next() || q.value(0).toString() != QLatin1String("ok")) {
            m_failure = QCoreApplication::translate("HistoryStore", "数据库已损坏");
            q.finish();
            db.close();
            *damaged = true;
            return false;
        }
        q.finish();
    }
    if (!db.transaction())
        return fail(db.lastError());
    const bool made =
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS runs("
                              "id INTEGER PRIMARY KEY, start TEXT NOT NULL, seconds INTEGER NOT NULL, "
                              "mode TEXT NOT NULL, ended TEXT NOT NULL)")) &&
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS days("
                              "day TEXT PRIMARY KEY, run_seconds INTEGER NOT NULL DEFAULT 0, "
                              "rest_seconds INTEGER NOT NULL DEFAULT 0, goal_minutes INTEGER NOT NULL, "
                              "micro_taken INTEGER NOT NULL DEFAULT 0, micro_skipped INTEGER NOT NULL DEFAULT 0)")) &&
        addMicroColumns(q) && q.exec(QStringLiteral("PRAGMA user_version=2"));
    if (!made || !db.commit()) {
        const QSqlError error = made ? db.lastError() : q.lastError();
        db.rollback();
        return fail(error);
    }
    return true;
}

bool SqlHistoryStore::ensureOpen()
{
    if (isOpen())
        return true;
    if (!m_db) {
        m_db = std::make_unique<Connection>(this);
        if (!m_db->db.isValid()) {
            report(Problem::Unusable,
                   QCoreApplication::translate(
                       "HistoryStore", "无法使用用眼记录：缺少 SQLite 数据库驱动。程序照常运行，但不保存用眼记录。"));
            return false;
        }
    }
    bool damaged = false;
    if (m_memoryOnly || m_path == InMemory())
        return openAt(InMemory(), &damaged);
    if (openAt(m_path, &damaged))
        return true;
    const QString reason = m_failure;
    if (damaged && setAside(reason) && openAt(m_path, &damaged))
        return true;
    fallBackToMemory(reason);
    return isOpen();
}

bool SqlHistoryStore::setAside(const QString &reason)
{
    if (m_path == InMemory())
        return false;
    if (m_db)
        m_db->db.close();
    const QString aside = SetAsideHistoryFile(m_path);
    if (aside.isEmpty())
        return false;
    m_asidePath = aside;
    report(Problem::SetAside, SetAsideText(m_path, reason, aside));
    return true;
}

void SqlHistoryStore::fallBackToMemory(const QString &reason)
{
    m_memoryOnly = true;
    report(Problem::Unusable, InMemoryText(m_path, reason));
    if (m_db) {
        bool damaged = false;
        openAt(InMemory(), &damaged);
    }
}

void SqlHistoryStore::checkpoint()
{
    if (!isOpen() || m_db->openPath == InMemory())
        return;
    QSqlQuery q(m_db->db);
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
}

bool SqlHistoryStore::add(const QList<HistoryDay> &days, const HistoryRun *run)
{
    if (days.isEmpty() && !run)
        return true;
    // A damaged file is set aside and the write tried once more on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen())
            return false;
        QSqlDatabase &db = m_db->db;
        QSqlError error;
        if (!db.transaction()) {
            error = db.lastError();
        } else {
            QSqlQuery q(db);
            bool ok = true;
            if (!days.isEmpty()) {
                ok = q.prepare(QStringLiteral(
                    "INSERT INTO days(day, run_seconds, rest_seconds, goal_minutes, micro_taken, micro_skipped) "
                    "VALUES(?, ?, ?, ?, ?, ?) "
                    "ON CONFLICT(day) DO UPDATE SET run_seconds = run_seconds + excluded.run_seconds, "
                    "rest_seconds = rest_seconds + excluded.rest_seconds, goal_minutes = excluded.goal_minutes, "
                    "micro_taken = micro_taken + excluded.micro_taken, "
                    "micro_skipped = micro_skipped + excluded.micro_skipped"));
                for (int i = 0; ok && i < days.size(); ++i) {
                    const HistoryDay &d = days.at(i);
                    q.bindValue(0, d.day.toString(Qt::ISODate));
                    q.bindValue(1, d.runSeconds);
                    q.bindValue(2, d.restSeconds);
                    q.bindValue(3, d.goalMinutes);
                    q.bindValue(4, d.microTaken);
                    q.bindValue(5, d.microSkipped);
                    ok = q.exec();
                }
            }
            if (ok && run) {
                ok = q.prepare(QStringLiteral("INSERT INTO runs(start, seconds, mode, ended) VALUES(?, ?, ?, ?)"));
                if (ok) {
                    q.bindValue(0, run->start.toString(QLatin1String(RunStartFormat)));
                    q.bindValue(1, run->seconds);
                    q.bindValue(2, ModeName(run->mode));
                    q.bindValue(3, EndName(run->end));
                    ok = q.exec();
                }
            }
            if (ok && db.commit())
                return true;
            error = ok ? db.lastError() : q.lastError();
            q.finish();
            db.rollback();
        }
        if (!(FileIsTheTrouble(error) && m_db->openPath != InMemory() && setAside(ErrorText(error)))) {
            report(Problem::WriteFailed,
                   QCoreApplication::translate("HistoryStore",
                                               "无法保存用眼记录（%1）。程序照常运行，这一次的记录没有保存。")
                       .arg(ErrorText(error)));
            return false;
        }
    }
    return false;
}

QList<HistoryDay> SqlHistoryStore::days(const QDate &from)
{
    QList<HistoryDay> out;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen())
            return out;
        QSqlQuery q(m_db->db);
        q.setForwardOnly(true);
        bool ok = q.prepare(from.isValid() ? QStringLiteral("SELECT day, run_seconds, rest_seconds, goal_minutes, "
                                                            "micro_taken, micro_skipped FROM days WHERE day >= ? "
                                                            "ORDER BY day")
                                           : QStringLiteral("SELECT day, run_seconds, rest_seconds, goal_minutes, "
                                                            "micro_taken, micro_skipped FROM days ORDER BY day"));
        if (ok && from.isValid())
            q.bindValue(0, from.toString(Qt::ISODate));
        if (ok && q.exec()) {
            while (q.next()) {
                HistoryDay d;
                d.day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                d.runSeconds = q.value(1).toLongLong();
                d.restSeconds = q.value(2).toLongLong();
                d.goalMinutes = q.value(3).toInt();
                d.microTaken = q.value(4).toInt();
                d.microSkipped = q.value(5).toInt();
                if (d.day.isValid())
                    out.append(d);
            }
            if (q.lastError().type() == QSqlError::NoError)
                return out;
        }
        const QSqlError error = q.lastError();
        out.clear();
        q.finish();
        if (!(FileIsTheTrouble(error) && m_db->openPath != InMemory() && setAside(ErrorText(error)))) {
            report(Problem::ReadFailed,
                   QCoreApplication::translate("HistoryStore", "无法读取用眼记录（%1）。").arg(ErrorText(error)));
            return out;
        }
    }
    return out;
}

QList<HistoryRun> SqlHistoryStore::runs()
{
    QList<HistoryRun> out;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen())
            return out;
        QSqlQuery q(m_db->db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT start, seconds, mode, ended FROM runs ORDER BY start, id"))) {
            while (q.next()) {
                HistoryRun r;
                r.start = QDateTime::fromString(q.value(0).toString(), QLatin1String(RunStartFormat));
                r.seconds = q.value(1).toLongLong();
                r.mode = q.value(2).toString() == QLatin1String("manual") ? HistoryRun::Mode::Manual
                                                                          : HistoryRun::Mode::Countdown;
                r.end = EndFromName(q.value(3).toString());
                if (r.start.isValid())
                    out.append(r);
            }
            if (q.lastError().type() == QSqlError::NoError)
                return out;
        }
        const QSqlError error = q.lastError();
        out.clear();
        q.finish();
        if (!(FileIsTheTrouble(error) && m_db->openPath != InMemory() && setAside(ErrorText(error)))) {
            report(Problem::ReadFailed,
                   QCoreApplication::translate("HistoryStore", "无法读取用眼记录（%1）。").arg(ErrorText(error)));
            return out;
        }
    }
    return out;
}
