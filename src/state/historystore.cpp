/*
 * Helpers for the history database file that need no SQLite. They give the path beside the
 * settings and a fallback in the user's data folder, check a file's first bytes, and rename a
 * damaged file aside together with its -wal and -shm files. The reason from HistoryFileProblem and
 * the new name from SetAsideHistoryFile feed SetAsideText, which builds the message for the user.
 */
#include "historystore.h"

#include "platform/fileowner.h"
#include "state/rwini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString HistoryStore::PathBeside(const Rwini &ini)
{
    return QFileInfo(ini.IniPath(QStringLiteral("config"))).absolutePath() + QStringLiteral("/history.db");
}

QString OwnHistoryPath(const QString &databasePath)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString own = folder + QStringLiteral("/history.db");
    // When the data folder is the settings folder, both names would be the same file, so the
    // user's own history takes a distinct name.
    if (QFileInfo(own).absoluteFilePath() == QFileInfo(databasePath).absoluteFilePath())
        own = folder + QStringLiteral("/history-own.db");
    return own;
}

QString HistoryFileProblem(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symbolic link counts as present, so it is checked rather than taken for a missing
    // file.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (info.isDir())
        return QCoreApplication::translate("HistoryStore", "这是一个文件夹");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Every SQLite database begins so; an empty file is a new one.
    static const QByteArray header("SQLite format 3\0", 16);
    const QByteArray start = file.read(header.size());
    // A non-empty file shorter than 16 bytes never equals the header, so it is reported too.
    if (!start.isEmpty() && start != header)
        return QCoreApplication::translate("HistoryStore", "不是用眼记录数据库");
    return {};
}

QString SetAsideHistoryFile(const QString &path)
{
    const QFileInfo info(path);
    // Another user's file is never renamed.
    if ((!info.exists() && !info.isSymLink()) || !FileOwner::OwnedByCurrentUser(path))
        return {};
    QString aside = path + QStringLiteral(".damaged");
    // Example: when path.damaged is taken, path.damaged-2 is tried, then -3, and so on.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged-%1").arg(n);
    if (!QFile::rename(path, aside))
        return {};
    // The log and its index belong to the file they were written for.
    for (const char *s : {"-wal", "-shm"}) {
        const QLatin1String suffix(s);
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            QFile::remove(path + suffix);
    }
    return aside;
}

QString SetAsideText(const QString &path, const QString &reason, const QString &aside)
{
    return QCoreApplication::translate("HistoryStore",
                                       "用眼记录文件 %1 已损坏（%2），已改名为 %3 保留，并新建了记录文件。")
        .arg(QDir::toNativeSeparators(path), reason, QDir::toNativeSeparators(aside));
}
