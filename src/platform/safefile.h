#pragma once

#include <QByteArray>
#include <QString>

// Writing a file whole, so that it is either replaced completely or left
// exactly as it was: a full disk, a folder without rights or a kill in the
// middle never leaves half a file behind.
namespace SafeFile {

// Replaces path with bytes through a temporary file beside it (see
// TemporaryPrefix), then renames it over the file; a link is followed, and
// the file keeps its permissions. False when any step failed; the old file is
// then untouched and *reason (when given) says why in plain Chinese.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

// What the temporary files of a write of fileName begin with:
// ".<fileName>.quellmor-tmp-", then six random letters or digits. No name a
// user gives a file by hand (a backup, a dated copy) looks like it.
QString TemporaryPrefix(const QString &fileName);

// Removes the temporary files that a write of fileName in folder leaves when
// the program is killed in the middle of it (TemporaryPrefix and six letters
// or digits), where they belong to the user running the program. Nothing
// else is touched: names of other shapes, such as "config.ini.backup" or
// "config.ini.250114", are the user's. Returns how many were removed.
int RemoveStaleTemporaries(const QString &folder, const QString &fileName);

// What tells a file's versions apart without reading it: a write that
// replaces the file, or an edit by hand, changes it.
struct FileStamp
{
    bool exists = false;
    bool isDir = false;
    qint64 size = 0;
    qint64 id = 0;       // the file's inode where the system has one
    qint64 modified = 0; // nanoseconds where the system gives them
    qint64 changed = 0;  // status change time, likewise
    bool operator==(const FileStamp &) const = default;
};
FileStamp StampOf(const QString &path);

// A plain Chinese reason for an error on path, from the device's error.
QString ReasonText(const QString &path, int fileError, const QString &detail);

} // namespace SafeFile
