#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SafeFile {

QString ReasonText(const QString &path, int fileError, const QString &detail)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QCoreApplication::translate("SafeFile", "同名的是一个文件夹");
    if (fileError == QFileDevice::ResourceError)
        return QCoreApplication::translate("SafeFile", "磁盘空间不足");
    if (fileError == QFileDevice::OpenError || fileError == QFileDevice::PermissionsError ||
        fileError == QFileDevice::RenameError) {
        const QFileInfo folder(info.absolutePath());
        if (!folder.exists())
            return QCoreApplication::translate("SafeFile", "所在的文件夹不存在");
        if ((info.exists() && !info.isWritable()) || !folder.isWritable())
            return QCoreApplication::translate("SafeFile", "没有写入权限");
    }
    if (detail.isEmpty())
        return QCoreApplication::translate("SafeFile", "写入出错");
    return QCoreApplication::translate("SafeFile", "写入出错（%1）").arg(detail);
}

QString TemporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".quellmor-tmp-");
}

namespace {

constexpr qsizetype RandomLength = 6;

QString RandomTail()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tail;
    for (qsizetype i = 0; i < RandomLength; ++i)
        tail += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return tail;
}

// Writes what was written onto the disk itself, so that the rename after it
// never makes a file whose content is still only in memory.
bool SyncToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    return ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle())));
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Puts from in place of to in one step: the file at to is either the old one
// or the new one, never missing.
bool ReplaceWith(const QString &from, const QString &to, QString *detail)
{
#ifdef Q_OS_WIN
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                      reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *detail = QStringLiteral("error %1").arg(::GetLastError());
    return false;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *detail = QString::fromLocal8Bit(::strerror(errno));
    return false;
#endif
}

} // namespace

bool WriteWhole(const QString &path, const QByteArray &bytes, QString *reason)
{
    const auto fail = [&](const QString &on, int error, const QString &detail) {
        if (reason)
            *reason = ReasonText(on, error, detail);
        return false;
    };
    // A link stays a link: the file it leads to is the one replaced.
    QString target = path;
    const QFileInfo given(path);
    if (given.isSymLink())
        target = given.symLinkTarget();
    const QFileInfo info(target);
    // A folder of that name, or a file the user made read-only, is left.
    if (info.isDir() || (info.exists() && !info.isWritable()))
        return fail(target, QFileDevice::OpenError, {});
    const QString temporaryStart = info.absolutePath() + QLatin1Char('/') + TemporaryPrefix(info.fileName());

    // A new file, never one that already exists: created with the usual
    // rights for a new file (the user's umask), then given the old file's.
    QFile out;
    bool opened = false;
    for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
        out.setFileName(temporaryStart + RandomTail());
        opened = out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        if (!opened && !out.exists())
            break;
    }
    if (!opened)
        return fail(target, out.error(), out.errorString());
    const QString temporary = out.fileName();
    const auto abandon = [&](int error, const QString &detail) {
        out.close();
        QFile::remove(temporary);
        return fail(target, error, detail);
    };
    if (info.exists())
        out.setPermissions(QFile::permissions(target));
    // Unbuffered, so that a write the disk refuses fails here and now.
    if (out.write(bytes) != bytes.size())
        return abandon(out.error(), out.errorString());
    if (!SyncToDisk(out)) {
        const int error = errno;
        return abandon(error == ENOSPC ? QFileDevice::ResourceError : QFileDevice::WriteError,
                       QString::fromLocal8Bit(::strerror(error)));
    }
    out.close();
    QString detail;
    if (!ReplaceWith(temporary, target, &detail)) {
        QFile::remove(temporary);
        return fail(target, QFileDevice::RenameError, detail);
    }
    return true;
}

FileStamp StampOf(const QString &path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.isDir = S_ISDIR(st.st_mode);
    stamp.size = st.st_size;
    stamp.id = qint64(st.st_ino);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.isDir = info.isDir();
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

int RemoveStaleTemporaries(const QString &folder, const QString &fileName)
{
    const QString prefix = TemporaryPrefix(fileName);
    QDir dir(folder);
    int removed = 0;
    // Matched by hand rather than by a name filter: a filter is compiled to
    // a regular expression, whose engine would stay in a program that only
    // waits in the tray (a few hundred kB) for this one look at the folder.
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : entries) {
        bool ours = name.size() == prefix.size() + RandomLength && name.startsWith(prefix, names);
        for (qsizetype i = prefix.size(); ours && i < name.size(); ++i) {
            const char16_t c = name.at(i).unicode();
            ours = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }
#ifdef Q_OS_UNIX
        // A killed write of this user's left it; another user's file under
        // such a name in a shared folder is theirs.
        ours = ours && QFileInfo(dir.filePath(name)).ownerId() == ::geteuid();
#endif
        if (ours && dir.remove(name))
            ++removed;
    }
    return removed;
}

} // namespace SafeFile
