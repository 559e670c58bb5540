#pragma once

#include "platform/autostart.h"
#include "platform/win32/runkey.h"

#include <memory>

// The string value "Quellmor电脑版" under a Run key of the registry: the
// machine's where it can be written, else the current user's. Windows only;
// the decisions are in platform/win32/runkey.h.
class RegistryAutostart final : public Autostart
{
public:
    explicit RegistryAutostart(QString executablePath);
    ~RegistryAutostart() override;

    bool AutostartRegistered() override;
    bool RegisterAutostart() override;
    bool UnregisterAutostart() override;

private:
    std::unique_ptr<Win32::RunKeyRegistry> m_registry;
    Win32::RunKeyAutostart m_entry;
};
