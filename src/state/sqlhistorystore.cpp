#include "sqlhistorystore.h"

#include "platform/fileowner.h"
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

// What an SQLite result code says of the trouble.
enum class Trouble {
    Damaged,     // the file is no database or is damaged
    CannotWrite, // the file cannot be opened or written as it is
    Passing,     // a lock, a full or failing disk: later it may work
    Data,        // what was to be written can never be: dropped
};

int PrimaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

Trouble TroubleOf(int code)
{
    switch (code) {
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Trouble::Damaged;
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return Trouble::CannotWrite;
    case -1: // no code: the driver could not even ask
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
    case 7:  // SQLITE_NOMEM
    case 9:  // SQLITE_INTERRUPT
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
    case 15: // SQLITE_PROTOCOL
        return Trouble::Passing;
    default:
        return Trouble::Data;
    }
}

QString ErrorText(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QCoreApplication::translate("HistoryStore", "未知错误") : text;
}

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

constexpr const char *RunStartFormat = "yyyy-MM-dd HH:mm:ss";

// What a row may hold, whatever a file says: a day has at most 25 hours (the
// day the clock goes back), a run at most a month, and counts stay far from
// overflowing any sum the figures make over a lifetime of days.
constexpr qint64 MaxDaySeconds = 25 * 3600;
constexpr qint64 MaxRunSeconds = 31LL * 24 * 3600;
constexpr qint32 MaxGoalMinutes = 24 * 60;
constexpr qint32 MaxMicroRests = 100000;

qint64 Clamp64(qint64 v, qint64 max)
{
    return std::clamp<qint64>(v, 0, max);
}

qint32 Clamp32(qint64 v, qint32 max)
{
    return qint32(std::clamp<qint64>(v, 0, max));
}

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

// "yyyy-MM-dd HH:mm:ss" read by hand: QDateTime::fromString with a format
// is several times slower, which a history of tens of thousands of runs
// feels. Anything else is read the slow way, and invalid stays invalid.
QDateTime RunStart(const QString &text)
{
    auto digits = [&](int from, int count, int *out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
        text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':') &&
        digits(0, 4, &y) && digits(5, 2, &mo) && digits(8, 2, &d) && digits(11, 2, &h) && digits(14, 2, &mi) &&
        digits(17, 2, &se)) {
        const QDate date(y, mo, d);
        const QTime time(h, mi, se);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(text, QLatin1String(RunStartFormat));
}

HistoryRun::Mode ModeFromName(const QString &name)
{
    return name == QLatin1String("manual") ? HistoryRun::Mode::Manual : HistoryRun::Mode::Countdown;
}

// Adds day into the map of days, sums kept within what a day can hold.
void MergeDay(QMap<QDate, HistoryDay> &byDay, const HistoryDay &day)
{
    auto it = byDay.find(day.day);
    if (it == byDay.end()) {
        byDay.insert(day.day, day);
        return;
    }
    it->runSeconds = Clamp64(it->runSeconds + day.runSeconds, MaxDaySeconds);
    it->restSeconds = Clamp64(it->restSeconds + day.restSeconds, MaxDaySeconds);
    it->goalMinutes = day.goalMinutes;
    it->microTaken = Clamp32(qint64(it->microTaken) + day.microTaken, MaxMicroRests);
    it->microSkipped = Clamp32(qint64(it->microSkipped) + day.microSkipped, MaxMicroRests);
    it->callDeferred = Clamp32(qint64(it->callDeferred) + day.callDeferred, MaxMicroRests);
}

// A days table made before micro-rests (or the rests a call put off) were
// kept gains their columns, zero on every day it holds; its rows stay as
// they are.
bool AddMicroColumns(QSqlQuery &q)
{
    if (!q.exec(QStringLiteral("PRAGMA table_info(days)")))
        return false;
    bool taken = false;
    bool skipped = false;
    bool deferred = false;
    while (q.next()) {
        const QString column = q.value(1).toString();
        taken = taken || column == QLatin1String("micro_taken");
        skipped = skipped || column == QLatin1String("micro_skipped");
        deferred = deferred || column == QLatin1String("call_deferred");
    }
    q.finish();
    return (taken || q.exec(QStringLiteral("ALTER TABLE days ADD COLUMN micro_taken INTEGER NOT NULL DEFAULT 0"))) &&
           (skipped ||
            q.exec(QStringLiteral("ALTER TABLE days ADD COLUMN micro_skipped INTEGER NOT NULL DEFAULT 0"))) &&
           (deferred || q.exec(QStringLiteral("ALTER TABLE days ADD COLUMN call_deferred INTEGER NOT NULL DEFAULT 0")));
}

// The lines of the file that keeps what could not be written at the close.
QByteArray UnsavedText(const QList<HistoryDay> &days, const QList<HistoryRun> &runs)
{
    QByteArray out = "# quellmor history not yet written\n";
    for (const HistoryDay &d : days)
        out += QStringLiteral("day\t%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                   .arg(d.day.toString(Qt::ISODate))
                   .arg(d.runSeconds)
                   .arg(d.restSeconds)
                   .arg(d.goalMinutes)
                   .arg(d.microTaken)
                   .arg(d.microSkipped)
                   .arg(d.callDeferred)
                   .toUtf8();
    for (const HistoryRun &r : runs)
        out += QStringLiteral("run\t%1\t%2\t%3\t%4\n")
                   .arg(r.start.toString(QLatin1String(RunStartFormat)))
                   .arg(r.seconds)
                   .arg(ModeName(r.mode), EndName(r.end))
                   .toUtf8();
    return out;
}

} // namespace

// The named Qt SQL connection of one database; its name is its own, so that
// several stores (in tests) never share one.
struct SqlHistoryStore::Connection
{
    Connection(const SqlHistoryStore *owner, const char *role)
        : Connection(QStringLiteral("quellmor-history-%1-%2").arg(quintptr(owner), 0, 16).arg(QLatin1String(role)))
    {}
    explicit Connection(const QString &connectionName)
        : name(connectionName)
        , db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name))
    {}
    ~Connection()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    bool openAt(const QString &path, bool readOnly)
    {
        db.close();
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyWaitMs);
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        openPath = path;
        schemaReady = false;
        // A file this program cannot write, with nothing waiting in its
        // log, is read as a file nothing changes: SQLite then makes no log
        // and no log index beside it, which would keep its rights (none to
        // write) and stop every later connection from writing the file once
        // the user gives those rights back.
        if (readOnly && QFileInfo(path + QStringLiteral("-wal")).size() == 0)
            return openImmutable(path, options);
        if (!db.open() || !readOnly)
            return db.isOpen();
        // A database with a write-ahead log in a folder that takes no writes
        // has no room for the log's index (SQLite says so at the first
        // read): it is read as a file nothing changes.
        {
            QSqlQuery probe(db);
            if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
                (probe.lastError().nativeErrorCode().toInt() & 0xff) != 14)
                return true;
        }
        db.close();
        return openImmutable(path, options);
    }
    bool openImmutable(const QString &path, const QString &options)
    {
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(QString::fromUtf8(url.toEncoded()));
        db.setConnectOptions(options + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        return db.open();
    }
    QString name;
    QSqlDatabase db;
    QString openPath;
    bool schemaReady = false;
};

namespace {

// The days of one database from the given day on; false on an error, in
// *error.
bool ReadDays(QSqlDatabase &db, const QDate &from, QMap<QDate, HistoryDay> &byDay, QSqlError *error)
{
    // A file of an earlier version not brought forward yet (another program
    // held it at the open) lacks the later columns: they read as zero.
    QStringList columns{QStringLiteral("micro_taken"), QStringLiteral("micro_skipped"),
                        QStringLiteral("call_deferred")};
    {
        QSqlQuery info(db);
        QStringList present;
        if (info.exec(QStringLiteral("PRAGMA table_info(days)"))) {
            while (info.next())
                present << info.value(1).toString();
        }
        for (QString &column : columns) {
            if (!present.contains(column))
                column = QStringLiteral("0");
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool ok = q.prepare(
        QStringLiteral("SELECT day, run_seconds, rest_seconds, goal_minutes, %1 FROM days%2")
            .arg(columns.join(QStringLiteral(", ")), from.isValid() ? QStringLiteral(" WHERE day >= ?") : QString()));
    if (ok && from.isValid())
        q.bindValue(0, from.toString(Qt::ISODate));
    if (!ok || !q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        HistoryDay d;
        d.day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        d.runSeconds = Clamp64(q.value(1).toLongLong(), MaxDaySeconds);
        d.restSeconds = Clamp64(q.value(2).toLongLong(), MaxDaySeconds);
        d.goalMinutes = Clamp32(q.value(3).toLongLong(), MaxGoalMinutes);
        d.microTaken = Clamp32(q.value(4).toLongLong(), MaxMicroRests);
        d.microSkipped = Clamp32(q.value(5).toLongLong(), MaxMicroRests);
        d.callDeferred = Clamp32(q.value(6).toLongLong(), MaxMicroRests);
        if (d.day.isValid())
            MergeDay(byDay, d);
    }
    *error = q.lastError();
    return error->type() == QSqlError::NoError;
}

bool ReadRuns(QSqlDatabase &db, QList<HistoryRun> &out, QSqlError *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT start, seconds, mode, ended FROM runs ORDER BY start, id"))) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        HistoryRun r;
        r.start = RunStart(q.value(0).toString());
        r.seconds = Clamp64(q.value(1).toLongLong(), MaxRunSeconds);
        r.mode = ModeFromName(q.value(2).toString());
        r.end = EndFromName(q.value(3).toString());
        if (r.start.isValid())
            out.append(r);
    }
    *error = q.lastError();
    return error->type() == QSqlError::NoError;
}

// An empty file only its owner may read: SQLite gives the log and its index
// the database's own mode, so the whole history stays as private as the
// settings.
// What a spell of reading a file that could not be written can leave beside
// it (an earlier version made them): a log index (-shm) and an empty log
// (-wal) without the right to write them, which stop every connection from
// writing the file. With the log empty, neither holds anything: removed when
// they are the user's own. A log with content is never touched.
void RemoveBlockingLogFiles(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    const QFileInfo index(path + QStringLiteral("-shm"));
    if (log.size() > 0)
        return;
    const auto ours = [](const QFileInfo &f) { return f.exists() && FileOwner::OwnedByCurrentUser(f.filePath()); };
    const bool logOurs = ours(log);
    const bool indexOurs = ours(index);
    const auto blocks = [](const QFileInfo &f, bool own) { return own && !(f.permissions() & QFileDevice::WriteOwner); };
    if (!blocks(log, logOurs) && !blocks(index, indexOurs))
        return;
    if (indexOurs)
        QFile::remove(index.filePath());
    if (logOurs)
        QFile::remove(log.filePath());
}

// How many records the user is told of: each run is one, with its day's
// figures; a day's figures with no run of that day (the program's run time
// alone) are one more.
int RecordCount(const QList<HistoryDay> &days, const QList<HistoryRun> &runs)
{
    QSet<QDate> runDays;
    for (const HistoryRun &r : runs)
        runDays.insert(r.start.date());
    QSet<QDate> others;
    for (const HistoryDay &d : days) {
        if (!runDays.contains(d.day))
            others.insert(d.day);
    }
    return int(runs.size() + others.size());
}

bool CreatePrivateFile(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *reason = file.errorString();
        return false;
    }
    file.close();
    FileOwner::MakePrivate(path);
    return true;
}

} // namespace

SqlHistoryStore::SqlHistoryStore(QString path, QString fallbackPath)
    : m_path(std::move(path))
    , m_fallbackPath(std::move(fallbackPath))
{
    if (m_fallbackPath.isEmpty() && m_path != InMemory())
        m_fallbackPath = OwnHistoryPath(m_path);
}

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
    return (m_mainDb && m_mainDb->db.isOpen()) || (m_extraDb && m_extraDb->db.isOpen());
}

void SqlHistoryStore::checkFile()
{
    if (m_path == InMemory() || isOpen())
        return;
    const QString reason = HistoryFileProblem(m_path);
    if (!reason.isEmpty())
        setAside(reason);
    // What an earlier end could not write (another program held the file)
    // is written now, not at the next run's end.
    if (QFileInfo::exists(UnsavedPath(m_path)) || QFileInfo::exists(UnsavedPath(m_fallbackPath))) {
        ensureOpen();
        flush();
    }
}

bool SqlHistoryStore::setAside(const QString &reason)
{
    if (m_path == InMemory())
        return false;
    if (m_mainDb)
        m_mainDb->db.close();
    const QString aside = SetAsideHistoryFile(m_path);
    if (aside.isEmpty())
        return false;
    m_asidePath = aside;
    m_main = Main::NotOpen;
    report(Problem::SetAside, SetAsideText(m_path, reason, aside));
    return true;
}

void SqlHistoryStore::cannotWrite(const QString &reason)
{
    const bool readable = m_mainDb && m_mainDb->db.isOpen();
    m_main = readable ? Main::ReadOnly : Main::Unusable;
    report(Problem::CannotWrite,
           readable ? QCoreApplication::translate(
                          "HistoryStore", "用眼记录文件 %1 无法写入（%2）。原有记录照常显示，新的记录保存在 %3。")
                          .arg(Native(m_path), reason, Native(m_fallbackPath))
                    : QCoreApplication::translate("HistoryStore", "无法打开用眼记录文件 %1（%2）。新的记录保存在 %3。")
                          .arg(Native(m_path), reason, Native(m_fallbackPath)));
}

bool SqlHistoryStore::ensureSchema(Connection &c, int version)
{
    if (c.schemaReady)
        return true;
    QSqlQuery q(c.db);
    if (version < 0) {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return false;
        version = q.value(0).toInt();
        q.finish();
    }
    if (version == SchemaVersion) {
        c.schemaReady = true;
        return true;
    }
    if (version > SchemaVersion)
        return false;
    // A file of an earlier version that holds history is copied whole first,
    // so that no migration can lose it.
    bool hasTables = false;
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) && q.next())
        hasTables = q.value(0).toInt() > 0;
    q.finish();
    if (hasTables && c.openPath != InMemory()) {
        QString backup = c.openPath + QStringLiteral(".v%1").arg(version);
        for (int n = 2; QFileInfo::exists(backup); ++n)
            backup = c.openPath + QStringLiteral(".v%1-%2").arg(version).arg(n);
        QSqlQuery copy(c.db);
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.bindValue(0, backup);
        if (!copy.exec())
            return false;
        FileOwner::MakePrivate(backup);
    }
    if (!c.db.transaction())
        return false;
    const bool made =
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS runs("
                              "id INTEGER PRIMARY KEY, start TEXT NOT NULL, seconds INTEGER NOT NULL, "
                              "mode TEXT NOT NULL, ended TEXT NOT NULL)")) &&
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS days("
                              "day TEXT PRIMARY KEY, run_seconds INTEGER NOT NULL DEFAULT 0, "
                              "rest_seconds INTEGER NOT NULL DEFAULT 0, goal_minutes INTEGER NOT NULL, "
                              "micro_taken INTEGER NOT NULL DEFAULT 0, micro_skipped INTEGER NOT NULL DEFAULT 0, "
                              "call_deferred INTEGER NOT NULL DEFAULT 0)")) &&
        AddMicroColumns(q) && q.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
    q.finish();
    if (!made || !c.db.commit()) {
        c.db.rollback();
        return false;
    }
    c.schemaReady = true;
    return true;
}

bool SqlHistoryStore::openMain()
{
    if (m_main == Main::Writable || m_main == Main::ReadOnly)
        return m_mainDb->db.isOpen() || m_mainDb->db.open();
    if (m_main == Main::Unusable)
        return false;
    if (!m_mainDb) {
        m_mainDb = std::make_unique<Connection>(this, "main");
        if (!m_mainDb->db.isValid()) {
            m_main = Main::Unusable;
            report(Problem::CannotWrite,
                   QCoreApplication::translate(
                       "HistoryStore", "无法使用用眼记录：缺少 SQLite 数据库驱动。程序照常运行，但不保存用眼记录。"));
            return false;
        }
    }
    Connection &c = *m_mainDb;
    if (m_path == InMemory()) {
        if (!c.openAt(InMemory(), false) || !ensureSchema(c, -1))
            return false;
        m_main = Main::Writable;
        return true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QFileInfo info(m_path);
        bool writable = true;
        QString reason;
        if (!info.exists()) {
            if (!CreatePrivateFile(m_path, &reason)) {
                cannotWrite(reason);
                return false;
            }
        } else {
            // The log and its index are made beside the file.
            writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
            if (writable)
                RemoveBlockingLogFiles(m_path);
        }
        QSqlQuery q(c.db);
        QSqlError error;
        int version = 0;
        bool sound = false;
        if (!c.openAt(m_path, !writable)) {
            error = c.db.lastError();
        } else if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
            error = q.lastError();
        } else {
            sound = q.next() && q.value(0).toString() == QLatin1String("ok");
            q.finish();
            if (sound && q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                version = q.value(0).toInt();
            else if (sound)
                error = q.lastError();
            q.finish();
        }
        if (!sound && error.type() == QSqlError::NoError) {
            if (setAside(QCoreApplication::translate("HistoryStore", "数据库已损坏")))
                continue;
            c.db.close();
            cannotWrite(QCoreApplication::translate("HistoryStore", "数据库已损坏"));
            return false;
        }
        if (error.type() != QSqlError::NoError) {
            const Trouble trouble = TroubleOf(PrimaryCode(error));
            c.db.close();
            if (trouble == Trouble::Passing) {
                m_openError = ErrorText(error);
                return false; // tried again at the next write
            }
            if (trouble == Trouble::Damaged && setAside(ErrorText(error)))
                continue;
            cannotWrite(ErrorText(error));
            return false;
        }
        if (version > SchemaVersion) {
            // A later version's file: read what this one knows of it, write
            // nothing into it.
            if (writable && !c.openAt(m_path, true)) {
                cannotWrite(ErrorText(c.db.lastError()));
                return false;
            }
            m_main = Main::ReadOnly;
            report(Problem::Newer, QCoreApplication::translate(
                                       "HistoryStore", "用眼记录文件 %1 来自较新版本的程序，只能查看。请更新程序；"
                                                       "新的记录暂时保存在 %2。")
                                       .arg(Native(m_path), Native(m_fallbackPath)));
            return true;
        }
        if (!writable) {
            cannotWrite(QCoreApplication::translate("HistoryStore", "文件或文件夹只读"));
            return true;
        }
        // A write-ahead log with normal syncing: a commit costs no wait for
        // the disk, and a crash or a power cut loses at most the last
        // commits, never the database. The log is copied into the database
        // by checkpoint() and at the close, not by whichever commit happens
        // to fill it: a run's end would wait for the disk then.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
            !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"))) {
            const QSqlError walError = q.lastError();
            q.finish();
            if (TroubleOf(PrimaryCode(walError)) == Trouble::Passing) {
                m_openError = ErrorText(walError);
                c.db.close();
                return false;
            }
            cannotWrite(ErrorText(walError));
            return true;
        }
        q.finish();
        m_main = Main::Writable;
        // Under another program's lock the tables wait for the first write.
        ensureSchema(c, version);
        return true;
    }
    return false;
}

bool SqlHistoryStore::openExtra()
{
    if (m_extraDb && m_extraDb->db.isOpen())
        return true;
    if (m_fallbackPath.isEmpty())
        return false;
    if (!m_extraDb)
        m_extraDb = std::make_unique<Connection>(this, "extra");
    Connection &c = *m_extraDb;
    if (!QFileInfo::exists(m_fallbackPath)) {
        QString reason;
        if (!QDir().mkpath(QFileInfo(m_fallbackPath).absolutePath()) || !CreatePrivateFile(m_fallbackPath, &reason))
            return false;
    }
    if (!c.openAt(m_fallbackPath, false))
        return false;
    QSqlQuery q(c.db);
    const bool ok =
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.finish();
    if (!ok) {
        c.db.close();
        return false;
    }
    ensureSchema(c, -1);
    return true;
}

SqlHistoryStore::Connection *SqlHistoryStore::writeTarget()
{
    openMain();
    if (m_main == Main::Writable)
        return m_mainDb.get();
    if (m_main == Main::NotOpen)
        return nullptr;
    return openExtra() ? m_extraDb.get() : nullptr;
}

bool SqlHistoryStore::ensureOpen()
{
    if (m_main == Main::NotOpen)
        openMain();
    // Runs kept in the user's own file while this one could not be written
    // are part of the history as long as that file is there.
    if (!m_fallbackPath.isEmpty() && QFileInfo::exists(m_fallbackPath))
        openExtra();
    readUnsavedFiles();
    return isOpen();
}

bool SqlHistoryStore::open()
{
    const bool opened = ensureOpen();
    // What an earlier run could not write is written now.
    if (!m_held.isEmpty())
        writeHeld();
    return opened;
}

bool SqlHistoryStore::writeBatches(Connection &c, QString *error, int *code)
{
    QSqlDatabase &db = c.db;
    QSqlQuery q(db);
    auto failed = [&](const QSqlError &e) {
        *error = ErrorText(e);
        *code = PrimaryCode(e);
        q.finish();
        db.rollback();
        return false;
    };
    if (!ensureSchema(c, -1)) {
        *error = ErrorText(db.lastError());
        *code = PrimaryCode(db.lastError());
        return false;
    }
    if (!db.transaction())
        return failed(db.lastError());
    const QString upsert =
        QStringLiteral("INSERT INTO days(day, run_seconds, rest_seconds, goal_minutes, micro_taken, micro_skipped, "
                       "call_deferred) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT(day) DO UPDATE SET run_seconds = run_seconds + excluded.run_seconds, "
                       "rest_seconds = rest_seconds + excluded.rest_seconds, goal_minutes = excluded.goal_minutes, "
                       "micro_taken = micro_taken + excluded.micro_taken, "
                       "micro_skipped = micro_skipped + excluded.micro_skipped, "
                       "call_deferred = call_deferred + excluded.call_deferred");
    for (const Batch &b : std::as_const(m_held)) {
        for (const HistoryDay &d : b.days) {
            if (!q.prepare(upsert))
                return failed(q.lastError());
            q.bindValue(0, d.day.toString(Qt::ISODate));
            q.bindValue(1, d.runSeconds);
            q.bindValue(2, d.restSeconds);
            q.bindValue(3, d.goalMinutes);
            q.bindValue(4, d.microTaken);
            q.bindValue(5, d.microSkipped);
            q.bindValue(6, d.callDeferred);
            if (!q.exec())
                return failed(q.lastError());
        }
        if (b.run) {
            if (!q.prepare(QStringLiteral("INSERT INTO runs(start, seconds, mode, ended) VALUES(?, ?, ?, ?)")))
                return failed(q.lastError());
            q.bindValue(0, b.run->start.toString(QLatin1String(RunStartFormat)));
            q.bindValue(1, b.run->seconds);
            q.bindValue(2, ModeName(b.run->mode));
            q.bindValue(3, EndName(b.run->end));
            if (!q.exec())
                return failed(q.lastError());
        }
    }
    q.finish();
    if (!db.commit())
        return failed(db.lastError());
    return true;
}

SqlHistoryStore::Outcome SqlHistoryStore::writeHeld()
{
    if (m_held.isEmpty())
        return Outcome::Written;
    QString error;
    int code = -1;
    bool written = false;
    for (int attempt = 0; attempt < 3 && !written; ++attempt) {
        Connection *c = writeTarget();
        if (!c) {
            code = -1;
            if (error.isEmpty())
                error = m_openError.isEmpty() ? QCoreApplication::translate("HistoryStore", "数据库暂时无法打开")
                                              : m_openError;
            break;
        }
        if (writeBatches(*c, &error, &code)) {
            written = true;
            break;
        }
        const Trouble trouble = TroubleOf(code);
        if (c != m_mainDb.get() || (trouble != Trouble::Damaged && trouble != Trouble::CannotWrite))
            break;
        if (trouble == Trouble::Damaged && setAside(error))
            continue;
        cannotWrite(error);
    }
    if (written) {
        m_held.clear();
        m_failedTries = 0;
        for (const QString &file : std::exchange(m_unsavedFiles, {}))
            QFile::remove(file);
        if (m_restored > 0) {
            const int restored = std::exchange(m_restored, 0);
            report(Problem::Restored,
                   QCoreApplication::translate("HistoryStore", "上次退出时未能写入的 %n 条用眼记录已补存。", nullptr,
                                               restored));
        }
        if (std::exchange(m_toldLasting, false)) {
            report(Problem::Recovered,
                   QCoreApplication::translate("HistoryStore", "用眼记录又能保存了，先前的记录已补存。"));
            m_problems.forget(int(Problem::Lasting));
            m_problems.forget(int(Problem::Recovered));
        }
        return Outcome::Written;
    }
    if (TroubleOf(code) == Trouble::Data)
        return Outcome::Dropped;
    // A lock held for a moment is no news: the user hears of a failure that
    // outlives a retry.
    if (++m_failedTries >= 2 && !m_toldLasting) {
        m_toldLasting = true;
        report(Problem::Lasting, QCoreApplication::translate(
                                     "HistoryStore", "暂时无法保存用眼记录（%1）。记录先留在程序里，能保存时再补存。")
                                     .arg(error));
    }
    return Outcome::Held;
}

bool SqlHistoryStore::add(const QList<HistoryDay> &days, const HistoryRun *run)
{
    if (days.isEmpty() && !run)
        return true;
    Batch batch;
    batch.days = days;
    if (run)
        batch.run = *run;
    m_held.append(batch);
    if (m_main == Main::NotOpen)
        openMain();
    readUnsavedFiles();
    const Outcome outcome = writeHeld();
    if (outcome == Outcome::Dropped) {
        // What can never be written is dropped, not kept to block the rest.
        m_held.removeLast();
        report(Problem::Dropped,
               QCoreApplication::translate("HistoryStore", "无法保存用眼记录。程序照常运行，这一次的记录没有保存。"));
        writeHeld();
        return false;
    }
    return outcome == Outcome::Written;
}

bool SqlHistoryStore::flush()
{
    if (m_held.isEmpty())
        return true;
    return writeHeld() == Outcome::Written;
}

void SqlHistoryStore::readUnsavedFiles()
{
    if (m_path == InMemory() || std::exchange(m_unsavedRead, true))
        return;
    for (const QString &db : {m_path, m_fallbackPath}) {
        const QString path = UnsavedPath(db);
        if (db.isEmpty() || !QFileInfo::exists(path) || !FileOwner::OwnedByCurrentUser(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > 16 * 1024 * 1024)
            continue;
        QList<Batch> read;
        while (!file.atEnd()) {
            const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
            Batch b;
            if ((f.size() == 7 || f.size() == 8) && f[0] == QLatin1String("day")) {
                HistoryDay d;
                d.day = QDate::fromString(f[1], Qt::ISODate);
                d.runSeconds = Clamp64(f[2].toLongLong(), MaxDaySeconds);
                d.restSeconds = Clamp64(f[3].toLongLong(), MaxDaySeconds);
                d.goalMinutes = Clamp32(f[4].toLongLong(), MaxGoalMinutes);
                d.microTaken = Clamp32(f[5].toLongLong(), MaxMicroRests);
                d.microSkipped = Clamp32(f[6].toLongLong(), MaxMicroRests);
                d.callDeferred = f.size() == 8 ? Clamp32(f[7].toLongLong(), MaxMicroRests) : 0;
                if (!d.day.isValid())
                    continue;
                b.days << d;
            } else if (f.size() == 5 && f[0] == QLatin1String("run")) {
                HistoryRun r;
                r.start = RunStart(f[1]);
                r.seconds = Clamp64(f[2].toLongLong(), MaxRunSeconds);
                r.mode = ModeFromName(f[3]);
                r.end = EndFromName(f[4]);
                if (!r.start.isValid())
                    continue;
                b.run = r;
            } else {
                continue;
            }
            read << b;
        }
        m_unsavedFiles << path;
        QList<HistoryDay> readDays;
        QList<HistoryRun> readRuns;
        for (const Batch &b : std::as_const(read)) {
            readDays << b.days;
            if (b.run)
                readRuns << *b.run;
        }
        m_restored += RecordCount(readDays, readRuns);
        m_held = read + m_held;
    }
}

void SqlHistoryStore::keepUnsaved()
{
    QMap<QDate, HistoryDay> byDay;
    QList<HistoryRun> runs;
    for (const Batch &b : std::as_const(m_held)) {
        for (const HistoryDay &d : b.days)
            MergeDay(byDay, d);
        if (b.run)
            runs << *b.run;
    }
    const QString target = UnsavedPath(m_main == Main::ReadOnly || m_main == Main::Unusable ? m_fallbackPath : m_path);
    QString reason;
    const int count = RecordCount(byDay.values(), runs);
    if (SafeFile::WriteWhole(target, UnsavedText(byDay.values(), runs), &reason)) {
        FileOwner::MakePrivate(target);
        for (const QString &file : std::exchange(m_unsavedFiles, {})) {
            if (file != target)
                QFile::remove(file);
        }
        report(Problem::Unsaved,
               QCoreApplication::translate(
                   "HistoryStore", "有 %n 条用眼记录未能写入数据库，已暂存到 %1，下次启动时补存。", nullptr, count)
                   .arg(Native(target)));
    } else {
        report(Problem::Unsaved,
               QCoreApplication::translate("HistoryStore", "有 %n 条用眼记录未能保存（%1）。", nullptr, count)
                   .arg(reason));
    }
    m_held.clear();
    m_unsavedFiles.clear();
    m_restored = 0;
    m_unsavedRead = false; // the next open reads the file again
}

void SqlHistoryStore::close()
{
    if (!m_held.isEmpty()) {
        // Nobody waits for the program's end: another program's lock may be
        // waited out.
        for (Connection *c : {m_mainDb.get(), m_extraDb.get()}) {
            if (c && c->db.isOpen())
                QSqlQuery(c->db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(CloseWaitMs));
        }
        if (m_main == Main::NotOpen && m_mainDb && m_path != InMemory()) {
            // Opening takes the short wait; one more try at the end.
            openMain();
            if (m_mainDb->db.isOpen())
                QSqlQuery(m_mainDb->db).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(CloseWaitMs));
        }
        if (writeHeld() != Outcome::Written && m_path != InMemory())
            keepUnsaved();
    }
    // A database in memory is gone once closed: it lives as long as the store.
    for (Connection *c : {m_mainDb.get(), m_extraDb.get()}) {
        if (c && c->openPath != InMemory()) {
            c->db.close();
            c->schemaReady = false;
        }
    }
    if (m_main == Main::Writable && m_path != InMemory())
        m_main = Main::NotOpen;
}

void SqlHistoryStore::checkpoint()
{
    for (Connection *c : {m_mainDb.get(), m_extraDb.get()}) {
        if (c && c->db.isOpen() && c->openPath != InMemory())
            QSqlQuery(c->db).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }
}

void SqlHistoryStore::readMain(const std::function<bool(QSqlDatabase &, QSqlError *)> &read)
{
    // A file found damaged now is set aside and the new one read instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlError error;
        if ((m_main != Main::Writable && m_main != Main::ReadOnly) || !m_mainDb->db.isOpen() ||
            read(m_mainDb->db, &error))
            return;
        if (TroubleOf(PrimaryCode(error)) == Trouble::Damaged && setAside(ErrorText(error))) {
            openMain();
            continue;
        }
        report(Problem::ReadFailed,
               QCoreApplication::translate("HistoryStore", "无法读取用眼记录（%1）。").arg(ErrorText(error)));
        return;
    }
}

QList<HistoryDay> SqlHistoryStore::days(const QDate &from)
{
    QMap<QDate, HistoryDay> byDay;
    ensureOpen();
    readMain([&](QSqlDatabase &db, QSqlError *error) {
        byDay.clear();
        if (ReadDays(db, from, byDay, error))
            return true;
        byDay.clear(); // nothing of a failed read
        return false;
    });
    if (m_extraDb && m_extraDb->db.isOpen()) {
        QSqlError error;
        ReadDays(m_extraDb->db, from, byDay, &error);
    }
    for (const Batch &b : std::as_const(m_held)) {
        for (const HistoryDay &d : b.days) {
            if (!from.isValid() || d.day >= from)
                MergeDay(byDay, d);
        }
    }
    return byDay.values();
}

QList<HistoryRun> SqlHistoryStore::runs()
{
    QList<HistoryRun> out;
    ensureOpen();
    readMain([&](QSqlDatabase &db, QSqlError *error) {
        out.clear();
        if (ReadRuns(db, out, error))
            return true;
        out.clear(); // nothing of a failed read
        return false;
    });
    const qsizetype fromMain = out.size();
    if (m_extraDb && m_extraDb->db.isOpen()) {
        QSqlError error;
        ReadRuns(m_extraDb->db, out, &error);
    }
    for (const Batch &b : std::as_const(m_held)) {
        if (b.run)
            out << *b.run;
    }
    if (out.size() > fromMain)
        std::stable_sort(out.begin(), out.end(),
                         [](const HistoryRun &a, const HistoryRun &b) { return a.start < b.start; });
    return out;
}

HistoryStore::RunsReader SqlHistoryStore::runsReader()
{
    ensureOpen();
    if (m_path == InMemory()) {
        // A database in memory is this connection's alone.
        return [runs = runs()] { return runs; };
    }
    QStringList files;
    if ((m_main == Main::Writable || m_main == Main::ReadOnly) && m_mainDb && m_mainDb->db.isOpen())
        files << m_path;
    if (m_extraDb && m_extraDb->db.isOpen())
        files << m_fallbackPath;
    QList<HistoryRun> held;
    for (const Batch &b : std::as_const(m_held)) {
        if (b.run)
            held << *b.run;
    }
    return [files, held] {
        static QAtomicInt readers;
        QList<HistoryRun> out;
        for (const QString &file : files) {
            Connection c(QStringLiteral("quellmor-history-reader-%1").arg(readers.fetchAndAddRelaxed(1)));
            QSqlError error;
            if (c.openAt(file, true))
                ReadRuns(c.db, out, &error);
        }
        out += held;
        if (files.size() > 1 || !held.isEmpty())
            std::stable_sort(out.begin(), out.end(),
                             [](const HistoryRun &a, const HistoryRun &b) { return a.start < b.start; });
        return out;
    };
}
