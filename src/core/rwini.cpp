/*
 * Keeps config.ini in the program folder when that folder and the file take writes, and otherwise
 * in a per-user folder seeded once from the program folder's file. Each read and write opens the
 * file at the moment of the call and parses it through ProfileFile. A read that finds nothing
 * writes the default back.
 */
#include "rwini.h"

#include "platform/profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A missing file still passes, since a writable folder can create it.
bool FolderTakesWrites(const QString &folder)
{
    const QFileInfo dir(folder);
    if (!dir.isDir() || !dir.isWritable())
        return false;
    const QFileInfo file(folder + QStringLiteral("/config.ini"));
    return !file.exists() || file.isWritable();
}

// Empty bytes on failure, so an absent file reads as one holding no values.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

Rwini::Rwini(QString programFolder, QString userFolder)
    : m_programFolder(std::move(programFolder))
    , m_folder(m_programFolder)
{
    if (FolderTakesWrites(m_programFolder))
        return;
    if (userFolder.isEmpty())
        userFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // With no user folder known, the program folder stays in use and its writes fail.
    if (userFolder.isEmpty())
        return;
    QDir().mkpath(userFolder);
    const QString userCopy = userFolder + QStringLiteral("/config.ini");
    // An existing user copy is kept, so earlier changes survive a restart.
    if (!QFileInfo::exists(userCopy)) {
        QFile::copy(m_programFolder + QStringLiteral("/config.ini"), userCopy);
        // Owner read and write, so the copy can be written even when the installed file is
        // read-only.
        QFile::setPermissions(userCopy, QFile::ReadOwner | QFile::WriteOwner);
    }
    m_folder = userFolder;
}

QString Rwini::IniPath(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString Rwini::ReadIni(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString value = ProfileFile::ReadValue(ReadAll(IniPath(QStringLiteral("config"))), section, key);
    // A key stored with an empty value counts as missing and is overwritten with the default.
    if (value.isEmpty()) {
        WriteIni(section, key, defaultValue);
        return defaultValue;
    }
    return value;
}

bool Rwini::WriteIni(const QString &section, const QString &key, const QString &value)
{
    const QString path = IniPath(QStringLiteral("config"));
    const QByteArray content = ProfileFile::WriteValue(ReadAll(path), section, key, value);
    // QSaveFile replaces the file only on commit(), so a failed write leaves the old file whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(content);
    return out.commit();
}
