#pragma once

#include "platform/autostart.h"

// The string value "Quellmor电脑版" under the machine-wide Run key of the
// registry. Windows only.
class RegistryAutostart final : public Autostart
{
public:
    explicit RegistryAutostart(QString executablePath);

    bool AutostartRegistered() override;
    void RegisterAutostart() override;
    void UnregisterAutostart() override;

    // The value's data: the quoted executable, two blanks and "sys".
    static QString RunCommand(const QString &executablePath);

private:
    QString m_executablePath;
};
