/*
 * On Unix compares the file's owner with the effective user ID; elsewhere an existing file counts
 * as owned.
 */
#include "fileowner.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

bool FileOwner::OwnedByCurrentUser(const QString &path)
{
    const QFileInfo info(path);
    // A dangling symlink is not missing.
    if (!info.exists() && !info.isSymLink())
        return false;
#ifdef Q_OS_UNIX
    return info.ownerId() == uint(::geteuid());
#else
    return true;
#endif
}

bool FileOwner::MakePrivate(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
