#pragma once

#include <QString>

// The settings file config.ini. Every read and write goes to the file at the
// moment of the call; every write replaces the file whole, so a crash never
// leaves half a file. When the program folder cannot be written (an installed
// copy under a system folder), a per-user copy seeded from the installed file
// is used instead, so no write is silently lost.
class Rwini
{
public:
    // userFolder: where the per-user copy goes; empty means the user's
    // configuration folder.
    explicit Rwini(QString programFolder, QString userFolder = {});

    // Path of <name>.ini in the folder in use.
    QString IniPath(const QString &name) const;
    // The value, or (when missing or empty) the default, which is then
    // written back.
    QString ReadIni(const QString &section, const QString &key, const QString &defaultValue);
    // False when the file could not be written.
    bool WriteIni(const QString &section, const QString &key, const QString &value);

    bool usesUserCopy() const { return m_folder != m_programFolder; }
    const QString &programFolder() const { return m_programFolder; }

private:
    QString m_programFolder;
    QString m_folder;
};
