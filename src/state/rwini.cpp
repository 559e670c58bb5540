/*
 * Reads and writes config.ini through an in-memory byte copy that is reloaded only when the file's
 * stamp changes. The constructor picks the folder: the program folder, or a per-user copy seeded
 * from it when the program folder takes no writes. It also clears stale temporaries. content()
 * reloads through load(), which sets an oversized file aside, marks an unreadable file so it is
 * never written over, and lays this run's unsaved writes over fresh bytes. WriteIni edits the
 * copy, records the write in m_unsaved and replaces the file whole; m_unsaved empties only after a
 * successful write. Problems are told once per kind through ToldOnce.
 */
#include "rwini.h"

#include "platform/profilefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using SafeFile::FileStamp;

namespace {

bool FolderTakesWrites(const QString &folder)
{
    const QFileInfo dir(folder);
    if (!dir.isDir() || !dir.isWritable())
        return false;
    const QFileInfo file(folder + QStringLiteral("/config.ini"));
    // A read-only config.ini in a writable folder still sends the settings to the per-user copy.
    return !file.exists() || file.isWritable();
}

// A name that can stand in the file and be found again.
bool UsableName(const QString &name, QChar forbidden)
{
    // A ']' would end a section header and an '=' a key when the file is read back; blank names
    // and line breaks are refused too.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
           !name.contains(forbidden);
}

// A value holds one line: a line break would end it and start a line of its
// own (and the value would read back cut).
QString OneLine(QString value)
{
    for (QChar &c : value) {
        // NUL is replaced as well; example: "a\nb " becomes "a b".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return value.trimmed();
}

} // namespace

Rwini::Rwini(QString programFolder, QString userFolder, QString userDataFolder)
    : m_programFolder(std::move(programFolder))
    , m_folder(m_programFolder)
    , m_dataFolder(m_programFolder)
{
    if (!FolderTakesWrites(m_programFolder)) {
        // The standard folders are looked up only when the program folder takes no writes and none
        // was given.
        if (userFolder.isEmpty())
            userFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        if (userDataFolder.isEmpty())
            userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (!userFolder.isEmpty()) {
            QDir().mkpath(userFolder);
            const QString userCopy = userFolder + QStringLiteral("/config.ini");
            // An existing user copy is never replaced by the installed file; a new one is readable
            // and writable by its owner only.
            if (!QFileInfo::exists(userCopy)) {
                QFile::copy(m_programFolder + QStringLiteral("/config.ini"), userCopy);
                QFile::setPermissions(userCopy, QFile::ReadOwner | QFile::WriteOwner);
            }
            m_folder = userFolder;
            // With no user folder at all, the program folder stays in use although it takes no
            // writes.
            if (!userDataFolder.isEmpty())
                m_dataFolder = userDataFolder;
        }
    }
    m_path = IniPath(QStringLiteral("config"));
    // Only one copy of the program runs per user, so a temporary file beside
    // the settings is one that a killed write left behind.
    SafeFile::RemoveStaleTemporaries(m_folder, QStringLiteral("config.ini"));
}

QString Rwini::IniPath(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name + QStringLiteral(".ini");
}

void Rwini::setProblemHandler(ProblemHandler handler)
{
    m_problems.setHandler(std::move(handler));
}

void Rwini::report(Problem problem, const QString &message)
{
    m_problems.tell(int(problem), message);
}

const QByteArray &Rwini::content()
{
    const FileStamp stamp = SafeFile::StampOf(m_path);
    // Each access stats the file; only a changed stamp or the first call reads it.
    if (!m_loaded || stamp != m_stamp)
        load(stamp);
    return m_content;
}

void Rwini::load(const FileStamp &stamp)
{
    // The stamp is taken before reading, so a failed read is not retried until the file changes.
    m_loaded = true;
    m_stamp = stamp;
    QByteArray bytes;
    // An oversized file that is set aside falls through with empty bytes, meaning defaults plus
    // this run's unsaved writes.
    if (stamp.exists && !stamp.isDir && stamp.size > MaxFileBytes) {
        if (!setAside(stamp))
            return;
    } else if (stamp.exists) {
        QFile file(m_path);
        QString reason;
        // A folder at the settings path is told as a read error.
        if (stamp.isDir)
            reason = SafeFile::ReasonText(m_path, QFileDevice::ReadError, QString());
        else if (!file.open(QIODevice::ReadOnly))
            reason = QFileInfo(m_path).isReadable()
                         ? QCoreApplication::translate("SettingsFile", "读取出错（%1）").arg(file.errorString())
                         : QCoreApplication::translate("SettingsFile", "没有读取权限");
        else {
            bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                reason = QCoreApplication::translate("SettingsFile", "读取出错（%1）").arg(file.errorString());
        }
        if (!reason.isEmpty()) {
            m_unreadable = true;
            // Earlier content is kept when a file read before turns unreadable; only a first
            // failure starts from empty.
            if (m_content.isNull())
                m_content = QByteArray(""); // the installed defaults, in memory
            report(Problem::Unreadable,
                   QCoreApplication::translate("SettingsFile",
                                               "无法读取设置文件 %1（%2）。本次运行使用默认设置，不会改写这个文件。")
                       .arg(QDir::toNativeSeparators(m_path), reason));
            return;
        }
    }
    // Readable (again): what this run wrote but could not save is laid over
    // what the file holds now, so it is saved with the next write.
    m_unreadable = false;
    // Example: a failed write of [a] k=1, followed by a good read, puts k=1 back into the new
    // bytes.
    for (const Write &w : std::as_const(m_unsaved))
        bytes = ProfileFile::WriteValue(bytes, w.section, w.key, w.value);
    m_content = std::move(bytes);
}

bool Rwini::setAside(const FileStamp &stamp)
{
    QString aside = m_path + QStringLiteral(".damaged");
    // The time suffix keeps an earlier damaged copy from being replaced.
    if (QFileInfo::exists(aside))
        aside += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Example: 1572864 bytes gives "1.5".
    const QString size = QString::number(double(stamp.size) / (1024.0 * 1024.0), 'f', 1);
    if (!QFile::rename(m_path, aside)) {
        m_unreadable = true;
        m_content = QByteArray("");
        report(Problem::Unreadable,
               QCoreApplication::translate(
                   "SettingsFile",
                   "设置文件 %1 已损坏（%2 MB，过大），且无法改名保留。本次运行使用默认设置，不会改写这个文件。")
                   .arg(QDir::toNativeSeparators(m_path), size));
        return false;
    }
    // The stamp of the now missing path, so content() reloads only when a new file appears there.
    m_stamp = SafeFile::StampOf(m_path);
    report(Problem::SetAside, QCoreApplication::translate(
                                  "SettingsFile", "设置文件 %1 已损坏（%2 MB，过大），已改名为 %3 保留，改用默认设置。")
                                  .arg(QDir::toNativeSeparators(m_path), size, QDir::toNativeSeparators(aside)));
    return true;
}

QString Rwini::ReadIni(const QString &section, const QString &key, const QString &defaultValue)
{
    const QString value = ProfileFile::ReadValue(content(), section, key);
    // An empty value counts as missing, so it reads back as the default, which is written in its
    // place.
    if (value.isEmpty()) {
        WriteIni(section, key, defaultValue);
        return defaultValue;
    }
    return value;
}

QString Rwini::PeekIni(const QString &section, const QString &key)
{
    return ProfileFile::ReadValue(content(), section, key);
}

bool Rwini::WriteIni(const QString &section, const QString &key, const QString &value)
{
    if (!UsableName(section, QLatin1Char(']')) || !UsableName(key, QLatin1Char('='))) {
        qWarning("quellmor: refused settings name [%s] %s", qPrintable(section), qPrintable(key));
        return false;
    }
    const QString line = OneLine(value);
    const QByteArray &old = content();
    QByteArray updated = ProfileFile::WriteValue(old, section, key, line);
    // The write is skipped only when the bytes are unchanged, the file exists, nothing is pending
    // and the file is readable; a missing file is created even with unchanged content.
    if (updated == old && m_stamp.exists && m_unsaved.isEmpty() && !m_unreadable)
        return true; // nothing changes
    m_content = std::move(updated);
    // Names match without regard to case, so m_unsaved holds one entry per key, and the latest
    // entry is last.
    m_unsaved.removeIf([&](const Write &w) {
        return w.section.compare(section, Qt::CaseInsensitive) == 0 && w.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    m_unsaved.append({section, key, line});
    if (m_unreadable)
        return false; // never written over: told already

    QString reason;
    if (!SafeFile::WriteWhole(m_path, m_content, &reason)) {
        report(Problem::WriteFailed,
               QCoreApplication::translate("SettingsFile", "无法保存设置文件 %1（%2）。设置和使用统计暂时保存不了，"
                                                           "问题解决后会一并保存。")
                   .arg(QDir::toNativeSeparators(m_path), reason));
        m_toldWriteFailed = true;
        return false;
    }
    // The whole content, pending writes included, reached the file, so nothing waits any more.
    m_unsaved.clear();
    m_stamp = SafeFile::StampOf(m_path);
    if (m_toldWriteFailed) {
        // The user was told the settings could not be saved: told too that
        // they are, and a later failure is news again.
        m_toldWriteFailed = false;
        // Both are forgotten so that a later failure and recovery are told again.
        m_problems.forget(int(Problem::WriteFailed));
        m_problems.forget(int(Problem::Recovered));
        report(Problem::Recovered, QCoreApplication::translate("SettingsFile", "设置文件又能保存了，先前的设置和使用统计已补存。"));
    }
    return true;
}
