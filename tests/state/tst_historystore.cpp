#include "state/rwini.h"
#include "state/sqlhistorystore.h"
#include "support/fulldisk.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QDate Day1(2026, 12, 10);
const QDate Day2(2026, 12, 11);

HistoryDay Day(const QDate &day, qint64 run, qint64 rest, qint32 goal = 10)
{
    return HistoryDay{day, run, rest, goal, 0, 0};
}

HistoryRun Run(const QDateTime &start, qint64 seconds, HistoryRun::Mode mode, HistoryRun::End end)
{
    HistoryRun r;
    r.start = start;
    r.seconds = seconds;
    r.mode = mode;
    r.end = end;
    return r;
}

QByteArray RandomBytes(int size)
{
    QRandomGenerator random(13);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A store and the problems it told.
struct Store
{
    explicit Store(const QString &path, const QString &fallback = QString())
        : store(path, fallback.isEmpty() ? path + ".fallback" : fallback)
    {
        store.setProblemHandler([this](const QString &message) { told << message; });
    }
    SqlHistoryStore store;
    QStringList told;
};

// A database file with some history in it, closed.
void WriteHistory(const QString &path)
{
    SqlHistoryStore store(path);
    QList<HistoryDay> days;
    for (int i = 0; i < 200; ++i)
        days << Day(Day1.addDays(-i), 3600, 600);
    QVERIFY(store.add(days));
    store.close();
}

} // namespace

class TestHistoryStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Days add up and take the last goal; runs are kept as they were; all of
    // it is still there for the next program run.
    void keepsWhatItIsTold()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        const HistoryRun manual =
            Run(QDateTime(Day1, QTime(23, 58, 0)), 300, HistoryRun::Mode::Manual, HistoryRun::End::User);
        const HistoryRun countdown =
            Run(QDateTime(Day2, QTime(9, 0, 5)), 180, HistoryRun::Mode::Countdown, HistoryRun::End::Countdown);
        {
            Store s(path);
            QVERIFY(!s.store.isOpen()); // opened at its first use only
            QVERIFY(s.store.add({Day(Day1, 3600, 120, 10), Day(Day2, 200, 180, 10)}, &manual));
            QVERIFY(s.store.isOpen());
            QVERIFY(s.store.add({Day(Day2, 1000, 180, 15)}, &countdown));
            QVERIFY(s.store.add({Day(Day2, 50, 0, 20)}));
            s.store.close();
            QCOMPARE(s.told, QStringList());
        }
        Store again(path);
        const QList<HistoryDay> days = again.store.days();
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].day, Day1);
        QCOMPARE(days[0].runSeconds, 3600);
        QCOMPARE(days[0].restSeconds, 120);
        QCOMPARE(days[0].goalMinutes, 10);
        QCOMPARE(days[1].day, Day2);
        QCOMPARE(days[1].runSeconds, 1250);
        QCOMPARE(days[1].restSeconds, 360);
        QCOMPARE(days[1].goalMinutes, 20);
        QCOMPARE(again.store.days(Day2).size(), 1);

        const QList<HistoryRun> runs = again.store.runs();
        QCOMPARE(runs.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const HistoryRun &want = i == 0 ? manual : countdown;
            QCOMPARE(runs[i].start, want.start);
            QCOMPARE(runs[i].seconds, want.seconds);
            QCOMPARE(runs[i].mode, want.mode);
            QCOMPARE(runs[i].end, want.end);
        }
    }

    // Micro-rests add up by day beside the times, and a day made by them
    // alone holds no time.
    void keepsMicroRests()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        {
            Store s(path);
            HistoryDay taken = Day(Day1, 600, 0);
            taken.microTaken = 2;
            HistoryDay skipped = Day(Day1, 0, 0);
            skipped.microSkipped = 1;
            HistoryDay alone{Day2, 0, 0, 10, 1, 0};
            QVERIFY(s.store.add({taken}));
            QVERIFY(s.store.add({skipped, alone}));
            s.store.close();
            QCOMPARE(s.told, QStringList());
        }
        Store again(path);
        const QList<HistoryDay> days = again.store.days();
        QCOMPARE(days, (QList<HistoryDay>{HistoryDay{Day1, 600, 0, 10, 2, 1}, HistoryDay{Day2, 0, 0, 10, 1, 0}}));
    }

    // A database written before micro-rests were kept opens with every row
    // it held, gains their columns (zero on its days) and keeps new counts.
    void olderDatabaseKeepsItsRows()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE runs(id INTEGER PRIMARY KEY, start TEXT NOT NULL, seconds INTEGER NOT NULL, "
                           "mode TEXT NOT NULL, ended TEXT NOT NULL)"));
            QVERIFY(q.exec("CREATE TABLE days(day TEXT PRIMARY KEY, run_seconds INTEGER NOT NULL DEFAULT 0, "
                           "rest_seconds INTEGER NOT NULL DEFAULT 0, goal_minutes INTEGER NOT NULL)"));
            QVERIFY(q.exec("INSERT INTO days VALUES('2026-12-10', 3600, 420, 10), ('2026-12-11', 1800, 0, 15)"));
            QVERIFY(q.exec("INSERT INTO runs(start, seconds, mode, ended) VALUES('2026-12-10 10:00:00', 420, "
                           "'manual', 'user')"));
            QVERIFY(q.exec("PRAGMA user_version=1"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));

        {
            Store s(path);
            QCOMPARE(s.store.days(),
                     (QList<HistoryDay>{HistoryDay{Day1, 3600, 420, 10, 0, 0}, HistoryDay{Day2, 1800, 0, 15, 0, 0}}));
            const QList<HistoryRun> runs = s.store.runs();
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs[0].start, QDateTime(Day1, QTime(10, 0)));
            QCOMPARE(runs[0].seconds, 420);
            QCOMPARE(runs[0].mode, HistoryRun::Mode::Manual);
            HistoryDay micro{Day2, 60, 0, 15, 1, 0};
            QVERIFY(s.store.add({micro}));
            s.store.close();
            QCOMPARE(s.told, QStringList());
            QVERIFY(s.store.setAsidePath().isEmpty());
        }
        Store again(path);
        QCOMPARE(again.store.days(),
                 (QList<HistoryDay>{HistoryDay{Day1, 3600, 420, 10, 0, 0}, HistoryDay{Day2, 1860, 0, 15, 1, 0}}));
        QCOMPARE(again.store.runs().size(), 1);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
        // Before the first change, the file was copied whole.
        QVERIFY(QFileInfo::exists(path + ".v1"));
        auto backup = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
        backup.setDatabaseName(path + ".v1");
        QVERIFY(backup.open());
        {
            QSqlQuery q(backup);
            QVERIFY(q.exec("SELECT count(*) FROM days") && q.next());
            QCOMPARE(q.value(0).toInt(), 2);
            QVERIFY(q.exec("PRAGMA user_version") && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        backup.close();
        backup = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("backup"));
    }

    // A write that fails in its middle leaves nothing of itself behind, and
    // the user hears of it once.
    void aWriteIsOneTransaction()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        {
            // The program's tables, with a rule the run will break.
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prepare"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE runs(id INTEGER PRIMARY KEY, start TEXT NOT NULL, seconds INTEGER NOT "
                           "NULL CHECK(seconds < 1000), mode TEXT NOT NULL, ended TEXT NOT NULL)"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("prepare"));

        Store s(path);
        const HistoryRun tooLong =
            Run(QDateTime(Day1, QTime(8, 0)), 5000, HistoryRun::Mode::Manual, HistoryRun::End::User);
        QVERIFY(!s.store.add({Day(Day1, 6000, 5000)}, &tooLong));
        QVERIFY(!s.store.add({Day(Day1, 6000, 5000)}, &tooLong));
        QCOMPARE(s.store.days(), QList<HistoryDay>());
        QCOMPARE(s.store.runs().size(), 0);
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].startsWith(QStringLiteral("无法保存用眼记录")), qPrintable(s.told[0]));
        // Not the file's fault: it stays where it is, and takes what it can.
        QVERIFY(s.store.setAsidePath().isEmpty());
        QVERIFY(s.store.add({Day(Day1, 60, 0)}));
        QCOMPARE(s.store.days().size(), 1);
    }

    // A file that is no database, or a damaged one, is set aside with its
    // bytes and a new database takes its place; the user hears of it once.
    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("foundAtStart"); // by checkFile, before the database is opened
        QTest::newRow("random bytes") << "random" << true;
        QTest::newRow("text") << "text" << true;
        QTest::newRow("torn database") << "torn" << false;
        QTest::newRow("a folder") << "folder" << true;
    }
    void damagedFileIsSetAside()
    {
        QFETCH(QString, damage);
        QFETCH(bool, foundAtStart);
        TestFolder folder;
        const QString path = folder.file("history.db");
        QByteArray before;
        if (damage == QLatin1String("random")) {
            before = RandomBytes(8192);
        } else if (damage == QLatin1String("text")) {
            before = "[basec]\r\ndelay=5\r\n";
        } else if (damage == QLatin1String("torn")) {
            WriteHistory(path);
            // The first page holds the tables' schema: over it, past the
            // file's header, go random bytes.
            before = folder.read("history.db");
            QVERIFY(before.size() > 8192);
            before.replace(100, 3000, RandomBytes(3000));
        }
        if (damage == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path + "/inside"));
        else
            folder.write("history.db", before);

        Store s(path);
        s.store.checkFile();
        QVERIFY(!s.store.isOpen());
        QCOMPARE(s.told.size(), foundAtStart ? 1 : 0);
        QCOMPARE(!s.store.setAsidePath().isEmpty(), foundAtStart);

        QVERIFY(s.store.add({Day(Day2, 100, 60)}));
        QCOMPARE(s.store.days(), (QList<HistoryDay>{Day(Day2, 100, 60)}));
        QVERIFY(!s.store.readOnly());
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].contains(QStringLiteral("已改名为")), qPrintable(s.told[0]));
        const QString aside = s.store.setAsidePath();
        QCOMPARE(aside, path + ".damaged");
        QVERIFY(s.told[0].contains(QDir::toNativeSeparators(aside)));
        if (damage == QLatin1String("folder"))
            QVERIFY(QFileInfo::exists(aside + "/inside"));
        else
            QCOMPARE(folder.read("history.db.damaged"), before);

        // The new database is a sound one for the next run.
        s.store.close();
        Store next(path);
        next.store.checkFile();
        QCOMPARE(next.store.days().size(), 1);
        QCOMPARE(next.told, QStringList());
    }

    // A second damaged file does not take the place of the first one set
    // aside.
    void earlierSetAsideFileIsKept()
    {
        TestFolder folder;
        folder.write("history.db.damaged", "first");
        folder.write("history.db", "second");
        Store s(folder.file("history.db"));
        s.store.checkFile();
        QCOMPARE(s.store.setAsidePath(), folder.file("history.db.damaged-2"));
        QCOMPARE(folder.read("history.db.damaged"), QByteArray("first"));
        QCOMPARE(folder.read("history.db.damaged-2"), QByteArray("second"));
    }

    // A damaged file in a folder that takes no writes cannot be set aside:
    // it is left alone, and this run's history goes to the user's own file.
    void damagedAndStuckWritesElsewhere()
    {
        FullDisk disk;
        if (!disk.available())
            QSKIP(qPrintable(disk.reason()));
        TestFolder own;
        const QString path = disk.path() + "/history.db";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RandomBytes(4096));
        file.close();
        QVERIFY(disk.setReadOnly(true));

        {
            Store s(path, own.file("history.db"));
            s.store.checkFile();
            QVERIFY(s.store.add({Day(Day1, 100, 60)}));
            QVERIFY(s.store.add({Day(Day1, 100, 60)}));
            QVERIFY(s.store.readOnly());
            QCOMPARE(s.store.days(), (QList<HistoryDay>{Day(Day1, 200, 120)}));
            s.store.close();
            QCOMPARE(s.told.size(), 1);
            QVERIFY2(s.told[0].contains(QDir::toNativeSeparators(own.file("history.db"))), qPrintable(s.told[0]));
        }
        QCOMPARE(QFileInfo(path).size(), 4096);
        Store next(own.file("history.db"));
        QCOMPARE(next.store.days(), (QList<HistoryDay>{Day(Day1, 200, 120)}));
        QVERIFY(disk.setReadOnly(false));
    }

    // A sound file that cannot be written (a read-only folder here; a
    // read-only file or another user's for a user who is not root) is read,
    // never set aside: the history shows it with the new runs, which go to
    // the user's own file.
    void readOnlyFileIsReadAndKept()
    {
        FullDisk disk;
        if (!disk.available())
            QSKIP(qPrintable(disk.reason()));
        TestFolder own;
        const QString path = disk.path() + "/history.db";
        WriteHistory(path);
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(disk.setReadOnly(true));

        Store s(path, own.file("history.db"));
        s.store.checkFile();
        const HistoryRun run = Run(QDateTime(Day2, QTime(9, 0)), 300, HistoryRun::Mode::Manual, HistoryRun::End::User);
        QVERIFY(s.store.add({Day(Day1, 50, 300), Day(Day2, 70, 0)}, &run));
        QVERIFY(s.store.readOnly());
        const QList<HistoryDay> days = s.store.days(Day1);
        QCOMPARE(days, (QList<HistoryDay>{Day(Day1, 3650, 900), Day(Day2, 70, 0)}));
        QCOMPARE(s.store.days().size(), 201);
        QCOMPARE(s.store.runs().size(), 1);
        s.store.close();
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].contains(QStringLiteral("无法写入")), qPrintable(s.told[0]));
        QVERIFY(s.store.setAsidePath().isEmpty());
        QVERIFY(disk.setReadOnly(false));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
    }

    // A file that cannot be written, in a folder that can: read without
    // anything made beside it, so that once the user makes it writable
    // again the next program run writes into it.
    void readOnlySpellThenWritableAgain()
    {
#ifdef Q_OS_UNIX
        TestFolder folder;
        TestFolder own;
        const QString path = folder.file("history.db");
        WriteHistory(path);
        // As root a file's rights do not stop a write: the file is bound
        // read-only over itself instead.
        const bool root = ::geteuid() == 0;
        const auto setReadOnly = [&](bool readOnly) {
            if (!root)
                return QFile::setPermissions(path, readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
            if (!readOnly)
                return QProcess::execute("umount", {path}) == 0;
            if (QProcess::execute("mount", {"--bind", path, path}) != 0)
                return false;
            return QProcess::execute("mount", {"-o", "remount,bind,ro", path}) == 0 ||
                   (QProcess::execute("umount", {path}), false);
        };
        if (!setReadOnly(true))
            QSKIP("the file could not be made read-only here");
        {
            Store s(path, own.file("history.db"));
            QVERIFY(s.store.add({Day(Day2, 70, 0)}));
            QVERIFY(s.store.readOnly());
            QCOMPARE(s.store.days(Day2), (QList<HistoryDay>{Day(Day2, 70, 0)}));
            s.store.close();
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"history.db"});
        QVERIFY(setReadOnly(false));
        Store s(path, own.file("history.db"));
        QVERIFY(s.store.add({Day(Day2, 30, 0)}));
        QVERIFY(!s.store.readOnly());
        QVERIFY2(s.told.isEmpty(), qPrintable(s.told.join('\n')));
        s.store.close();
        // The main file holds the new run time; the user's file the old.
        Store mainOnly(path, folder.file("none.db"));
        QCOMPARE(mainOnly.store.days(Day2), (QList<HistoryDay>{Day(Day2, 30, 0)}));
#else
        QSKIP("the log index beside the file is a Unix matter here");
#endif
    }

    // What such a spell left with an earlier version (an empty log and its
    // index without the right to write them) is removed at the open, and
    // the file is written again.
    void readOnlyLeftoversAreRemoved()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        WriteHistory(path);
        folder.write("history.db-wal", "");
        folder.write("history.db-shm", QByteArray(32768, '\0'));
        for (const char *suffix : {"-wal", "-shm"})
            QVERIFY(QFile::setPermissions(path + suffix, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        Store s(path, folder.file("own.db"));
        QVERIFY(s.store.add({Day(Day2, 70, 0)}));
        QVERIFY(!s.store.readOnly());
        QVERIFY2(s.told.isEmpty(), qPrintable(s.told.join('\n')));
        for (const char *suffix : {"-wal", "-shm"}) {
            const QFileInfo f(path + suffix);
            QVERIFY2(!f.exists() || (f.permissions() & QFile::WriteOwner), suffix);
        }
        s.store.close();
        QVERIFY(!QFileInfo::exists(folder.file("own.db")));
    }

    // A damaged file that belongs to another user is never renamed: in a
    // program folder several users share, it is the other user's history.
    void anotherUsersFileIsNeverSetAside()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        TestFolder folder;
        TestFolder own;
        const QString path = folder.file("history.db");
        folder.write("history.db", RandomBytes(4096));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        Store s(path, own.file("history.db"));
        s.store.checkFile();
        QVERIFY(s.store.add({Day(Day1, 100, 60)}));
        QVERIFY(s.store.setAsidePath().isEmpty());
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
        QCOMPARE(folder.read("history.db").size(), 4096);
        QCOMPARE(s.store.days(), (QList<HistoryDay>{Day(Day1, 100, 60)}));
#else
        QSKIP("owners are a Unix matter here");
#endif
    }

    // Another program holding the file (a lock, at the first open or later)
    // or a full disk loses nothing: what could not be written is held, shown,
    // and written at the next chance. A passing lock is no news; a failure
    // that outlives a retry is told once an episode, and its end too.
    void heldUntilItCanBeWritten_data()
    {
        QTest::addColumn<bool>("lockFirst"); // the lock is there before the first open
        QTest::newRow("lock at the first open") << true;
        QTest::newRow("lock later") << false;
    }
    void heldUntilItCanBeWritten()
    {
        QFETCH(bool, lockFirst);
        TestFolder folder;
        const QString path = folder.file("history.db");
        if (lockFirst)
            WriteHistory(path);
        Store s(path);
        if (!lockFirst)
            QVERIFY(s.store.add({Day(Day2, 10, 0)}));
        const qsizetype daysBefore = s.store.days().size();
        {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            const HistoryRun run =
                Run(QDateTime(Day2, QTime(9, 0)), 300, HistoryRun::Mode::Countdown, HistoryRun::End::Countdown);
            QVERIFY(!s.store.add({Day(Day2, 100, 300)}, &run));
            QVERIFY(s.store.hasUnsaved());
            QCOMPARE(s.store.runs().size(), 1); // shown while held
            QCOMPARE(s.told, QStringList());
            QVERIFY(!s.store.flush());
            QCOMPARE(s.told.size(), 1);
            QVERIFY2(s.told[0].startsWith(QStringLiteral("暂时无法保存用眼记录")), qPrintable(s.told[0]));
            QVERIFY(!s.store.add({Day(Day2, 100, 0)}));
            QCOMPARE(s.told.size(), 1); // once an episode
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QVERIFY(s.store.flush());
        QVERIFY(!s.store.hasUnsaved());
        QCOMPARE(s.told.size(), 2);
        QVERIFY2(s.told[1].contains(QStringLiteral("又能保存")), qPrintable(s.told[1]));
        s.store.close();

        Store next(path);
        QCOMPARE(next.store.runs().size(), 1);
        QCOMPARE(next.store.days().size(), daysBefore + (lockFirst ? 1 : 0));
        QCOMPARE(next.store.days(Day2).first().restSeconds, 300);
        QCOMPARE(next.store.days(Day2).first().runSeconds, lockFirst ? 200 : 210);
    }

    // A lock held past the end: what is held goes to a file beside the
    // database, which the next open adds and removes, telling the user so.
    void heldAtTheEndIsKeptForTheNextRun()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        WriteHistory(path);
        const HistoryRun run = Run(QDateTime(Day2, QTime(9, 0)), 300, HistoryRun::Mode::Manual, HistoryRun::End::User);
        {
            auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            Store s(path);
            QVERIFY(!s.store.add({Day(Day2, 100, 300)}, &run));
            s.store.close(); // waits its seconds for the lock, in vain
            QVERIFY(!s.store.hasUnsaved());
            QVERIFY(QFileInfo::exists(SqlHistoryStore::UnsavedPath(path)));
            QCOMPARE(QFileInfo(SqlHistoryStore::UnsavedPath(path)).permissions() & QFileDevice::ReadOther,
                     QFileDevice::Permissions());
            QVERIFY(!s.told.isEmpty());
            QVERIFY2(s.told.last().contains(QStringLiteral("下次启动时补存")), qPrintable(s.told.join('\n')));
            // One run with its day's figures is one record.
            QVERIFY2(s.told.last().startsWith(QStringLiteral("有 1 条")), qPrintable(s.told.last()));
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        Store next(path);
        next.store.checkFile(); // as at the program's start: written now
        QVERIFY(!QFileInfo::exists(SqlHistoryStore::UnsavedPath(path)));
        QVERIFY(!next.store.hasUnsaved());
        QCOMPARE(next.store.runs().size(), 1);
        QCOMPARE(next.store.days(Day2), (QList<HistoryDay>{Day(Day2, 100, 300)}));
        QCOMPARE(next.told.size(), 1);
        QCOMPARE(next.told[0], QStringLiteral("上次退出时未能写入的 1 条用眼记录已补存。"));
        next.store.close();
        Store third(path);
        QCOMPARE(third.store.runs().size(), 1); // added once only
    }

    // A full disk is not the file's fault: it is kept, the failure told once
    // an episode, everything held written once there is room again, and a
    // second episode told again.
    void fullDiskKeepsTheFile()
    {
        FullDisk disk;
        if (!disk.available())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.path() + "/history.db";
        Store s(path, disk.path() + "/other.db");
        QVERIFY(s.store.add({Day(Day1, 100, 60)}));
        for (int episode = 0; episode < 2; ++episode) {
            disk.fill();
            QList<HistoryDay> many;
            // More than the log can take in the room it has kept.
            for (int i = 0; i < 500 + 1000 * episode; ++i)
                many << Day(Day1.addDays(-1 - i - 500 * episode), 100, 60);
            QVERIFY(!s.store.add(many));
            QVERIFY(!s.store.add({Day(Day1, 100, 60)}));
            QCOMPARE(s.told.size(), 1 + 2 * episode);
            QVERIFY2(s.told.last().startsWith(QStringLiteral("暂时无法保存用眼记录")), qPrintable(s.told.last()));
            QVERIFY(s.store.setAsidePath().isEmpty());
            disk.free();
            QVERIFY(s.store.flush());
            QCOMPARE(s.told.size(), 2 + 2 * episode);
            QVERIFY2(s.told.last().contains(QStringLiteral("又能保存")), qPrintable(s.told.last()));
            s.store.checkpoint(); // as the program does every few minutes
        }
        QCOMPARE(s.store.days().size(), 2001);
        QCOMPARE(s.store.days(Day1), (QList<HistoryDay>{Day(Day1, 300, 180)}));
    }

    // A file of a later version of the program is read, never written: its
    // version stays, and new runs go to the user's own file.
    void newerFileIsOnlyRead()
    {
        TestFolder folder;
        TestFolder own;
        const QString path = folder.file("history.db");
        WriteHistory(path);
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("ALTER TABLE days ADD COLUMN mood TEXT NOT NULL DEFAULT 'calm'"));
            QVERIFY(q.exec("PRAGMA user_version=4"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        const QByteArray before = folder.read("history.db");

        Store s(path, own.file("history.db"));
        QVERIFY(s.store.add({Day(Day1, 100, 0)}));
        QCOMPARE(s.store.days(Day1), (QList<HistoryDay>{Day(Day1, 3700, 600)}));
        s.store.close();
        QCOMPARE(s.told.size(), 1);
        QVERIFY2(s.told[0].contains(QStringLiteral("较新版本")), qPrintable(s.told[0]));
        QCOMPARE(folder.read("history.db"), before);
        Store own2(own.file("history.db"));
        QCOMPARE(own2.store.days(), (QList<HistoryDay>{Day(Day1, 100, 0)}));
    }

    // Whatever a sound file holds, what is read stays within what a day or
    // a run can be, so no sum over the history overflows.
    void hostileValuesAreClamped()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        WriteHistory(path);
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("UPDATE days SET run_seconds = 9223372036854775807, rest_seconds = -5, "
                           "goal_minutes = 2147483647, micro_taken = 9223372036854775807, micro_skipped = -1 "
                           "WHERE day = '2026-12-10'"));
            QVERIFY(q.exec("INSERT INTO runs(start, seconds, mode, ended) VALUES('2026-12-10 10:00:00', "
                           "9223372036854775807, 'x', 'y'), ('2026-12-10 11:00:00', -9, 'manual', 'user')"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
        Store s(path);
        const HistoryDay d = s.store.days(Day1).first();
        QCOMPARE(d.runSeconds, 25 * 3600);
        QCOMPARE(d.restSeconds, 0);
        QCOMPARE(d.goalMinutes, 1440);
        QCOMPARE(d.microTaken, 100000);
        QCOMPARE(d.microSkipped, 0);
        const QList<HistoryRun> runs = s.store.runs();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].seconds, 31LL * 24 * 3600);
        QCOMPARE(runs[1].seconds, 0);
        QCOMPARE(s.told, QStringList());
    }

    // The runs read on another thread, with connections of its own: the
    // file's, the user's own file's and those not written yet, as runs()
    // gives them.
    void runsReadOnAnotherThread()
    {
        TestFolder folder;
        const QString path = folder.file("history.db");
        Store s(path);
        for (int i = 0; i < 3; ++i) {
            const HistoryRun run =
                Run(QDateTime(Day1, QTime(9 + i, 0)), 60, HistoryRun::Mode::Manual, HistoryRun::End::User);
            QVERIFY(s.store.add({}, &run));
        }
        auto other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec("BEGIN IMMEDIATE"));
        const HistoryRun held =
            Run(QDateTime(Day1, QTime(8, 30)), 90, HistoryRun::Mode::Countdown, HistoryRun::End::Countdown);
        QVERIFY(!s.store.add({}, &held));
        const HistoryStore::RunsReader read = s.store.runsReader();
        QList<HistoryRun> onThread;
        QThread *thread = QThread::create([&] { onThread = read(); });
        thread->start();
        QVERIFY(thread->wait(10000));
        delete thread;
        const QList<HistoryRun> here = s.store.runs();
        QCOMPARE(onThread.size(), 4);
        QCOMPARE(here.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(onThread[i].start, here[i].start);
            QCOMPARE(onThread[i].seconds, here[i].seconds);
        }
        QCOMPARE(onThread[0].start, held.start);
        q.exec("ROLLBACK");
        q.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // The history is as private as the settings.
    void newFileIsPrivate()
    {
        TestFolder folder;
        Store s(folder.file("history.db"));
        QVERIFY(s.store.add({Day(Day1, 100, 0)}));
        const QFileDevice::Permissions other =
            QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther | QFileDevice::WriteGroup;
        for (const char *file : {"history.db", "history.db-wal", "history.db-shm"}) {
            if (QFileInfo::exists(folder.file(file)))
                QCOMPARE(QFileInfo(folder.file(file)).permissions() & other, QFileDevice::Permissions());
        }
    }

    // The database goes beside the settings file in use.
    void liesBesideTheSettings()
    {
        TestFolder folder;
        Rwini ini(folder.path());
        QCOMPARE(HistoryStore::PathBeside(ini), QFileInfo(folder.path()).absoluteFilePath() + "/history.db");
    }
};

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
