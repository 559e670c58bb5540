// The history's files come from disk, where anything may be: a torn or
// hand-edited database, one with values no program wrote, a later version's,
// or a garbled file of what was not written at the last end. The input's
// first byte says which file the rest is (even: the database, odd: that
// file beside a sound database); the store must open, read, figure and write
// without a crash, and what it reads must stay within what a day or a run
// can be.
#include "fuzzsupport.h"

#include "logic/history/historyfigures.h"
#include "state/sqlhistorystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using FuzzSupport::Check;

namespace {

QTemporaryDir *Folder = nullptr;

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void Clear()
{
    QDir dir(Folder->path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFileInfo info(dir.filePath(name));
        if (info.isDir())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    FuzzSupport::SilenceQt();
    Folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Clear();
    const QString path = Folder->filePath(QStringLiteral("history.db"));
    const QByteArray content = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        WriteFile(path, content);
    } else {
        SqlHistoryStore sound(path, Folder->filePath(QStringLiteral("own.db")));
        sound.add({HistoryDay{QDate(2026, 12, 10), 600, 60, 10, 1, 0}});
        sound.close();
        WriteFile(SqlHistoryStore::UnsavedPath(path), content);
    }

    SqlHistoryStore store(path, Folder->filePath(QStringLiteral("own.db")));
    store.setProblemHandler([](const QString &) {});
    store.checkFile();
    store.open();
    for (const HistoryDay &d : store.days()) {
        Check(d.runSeconds >= 0 && d.runSeconds <= 25 * 3600, "a day's run time out of range");
        Check(d.restSeconds >= 0 && d.restSeconds <= 25 * 3600, "a day's rest time out of range");
        Check(d.goalMinutes >= 0 && d.goalMinutes <= 24 * 60, "a day's goal out of range");
        Check(d.microTaken >= 0 && d.microSkipped >= 0, "a negative micro-rest count");
    }
    for (const HistoryRun &r : store.runs())
        Check(r.seconds >= 0 && r.seconds <= 31LL * 24 * 3600 && r.start.isValid(), "a run out of range");
    for (HistorySpan span : {HistorySpan::Days, HistorySpan::Weeks, HistorySpan::Months})
        ComputeHistoryFigures(store.days(), QDate(2026, 12, 13), 10, span);
    HistoryRun run;
    run.start = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    run.seconds = 300;
    store.add({HistoryDay{QDate(2026, 12, 13), 60, 300, 10, 0, 0}}, &run);
    store.close();
    return 0;
}
