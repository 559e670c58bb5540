#pragma once

#include "platform/safefile.h"
#include "state/toldonce.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The settings file config.ini. The file is read once and again only when it
// changed on disk, so every access stays fast whatever the file holds; every
// write replaces the file whole, so a crash never leaves half a file. When
// the program folder cannot be written (an installed copy under a system
// folder), a per-user copy seeded from the installed file is used instead,
// and downloaded files go to a per-user data folder.
//
// Nothing is lost: a write that fails leaves the file as it was and keeps the
// value in memory, to be saved with the next write that succeeds; a file that
// exists but cannot be read is never written over (the program runs on the
// installed defaults in memory); a file too large to be settings is set
// aside under another name. Each such problem is told once, in plain
// Chinese, through the problem handler.
class Rwini
{
public:
    // A settings file larger than this is damaged or hostile: the program's
    // own file holds a few hundred bytes.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    using ProblemHandler = std::function<void(const QString &message)>;

    // userFolder, userDataFolder: where the per-user settings copy and the
    // downloaded files go when the program folder cannot be written; empty
    // means the user's configuration and data folders.
    explicit Rwini(QString programFolder, QString userFolder = {}, QString userDataFolder = {});

    // Path of <name>.ini in the folder in use.
    QString IniPath(const QString &name) const;
    // The value, or (when missing or empty) the default, which is then
    // written back.
    QString ReadIni(const QString &section, const QString &key, const QString &defaultValue);
    // The value, empty when missing; the file is left as it is.
    QString PeekIni(const QString &section, const QString &key);
    // False when the value could not be saved to the file (it is kept in
    // memory all the same). Line breaks in the value become blanks; a section
    // or key name that cannot stand in the file is refused.
    bool WriteIni(const QString &section, const QString &key, const QString &value);

    bool usesUserCopy() const { return m_folder != m_programFolder; }
    const QString &programFolder() const { return m_programFolder; }
    // Where downloaded files are written: the program folder, or the per-user
    // data folder when the settings moved to a per-user copy.
    const QString &dataFolder() const { return m_dataFolder; }

    // Receives each problem once; problems found before it was set are
    // handed to it at once.
    void setProblemHandler(ProblemHandler handler);
    // Whether the file can be read and the last write reached it.
    bool healthy() const { return !m_unreadable && m_unsaved.isEmpty(); }

private:
    enum class Problem { Unreadable, SetAside, WriteFailed, Recovered };
    struct Write
    {
        QString section, key, value;
    };

    const QByteArray &content();
    void load(const SafeFile::FileStamp &stamp);
    bool setAside(const SafeFile::FileStamp &stamp);
    void report(Problem problem, const QString &message);

    QString m_programFolder;
    QString m_folder;
    QString m_dataFolder;
    QString m_path;
    bool m_loaded = false;
    SafeFile::FileStamp m_stamp;
    QByteArray m_content; // the file as last read or written, with unsaved writes applied
    bool m_unreadable = false;
    QList<Write> m_unsaved; // writes in m_content that did not reach the file
    ToldOnce m_problems;
    bool m_toldWriteFailed = false; // a failed write was told, and nothing written since
};
