#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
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
    if (fileError == QFileDevice::OpenError || fileError == QFileDevice::PermissionsError) {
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

bool WriteWhole(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile out(path);
    // Unbuffered, so that a write the disk refuses fails here and now, not
    // in a flush whose error the commit would not see.
    const bool ok =
        out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(bytes) == bytes.size() && out.commit();
    if (ok)
        return true;
    if (reason)
        *reason = ReasonText(path, out.error(), out.errorString());
    out.cancelWriting();
    return false;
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
    const QString prefix = fileName + QLatin1Char('.');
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
        bool plain = name.size() == prefix.size() + 6 && name.startsWith(prefix, names);
        for (qsizetype i = prefix.size(); plain && i < name.size(); ++i) {
            const char16_t c = name.at(i).unicode();
            plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }
#ifdef Q_OS_UNIX
        // A killed write of this user's left it; another user's file under
        // such a name in a shared folder is theirs.
        plain = plain && QFileInfo(dir.filePath(name)).ownerId() == ::geteuid();
#endif
        if (plain && dir.remove(name))
            ++removed;
    }
    return removed;
}

} // namespace SafeFile
