#pragma once

#include "platform/autostart.h"

// An XDG autostart entry, quellmor.desktop, in the user's autostart folder.
class XdgAutostart final : public Autostart
{
public:
    // autostartFolder: empty means the user's autostart folder
    // (<config>/autostart); tests pass a temporary folder.
    explicit XdgAutostart(QString executablePath, QString autostartFolder = {});

    bool AutostartRegistered() override;
    bool RegisterAutostart() override;
    bool UnregisterAutostart() override;

    QString entryPath() const;
    // The Exec value that starts the executable with "sys", quoted and
    // escaped as the Desktop Entry format requires.
    static QString ExecLine(const QString &executablePath);

private:
    QString m_executablePath;
    QString m_folder;
};
