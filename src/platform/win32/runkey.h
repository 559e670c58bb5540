#pragma once

#include <string>

// Starting with the session on Windows: a string value under a Run key of the
// registry. Plain C++ without Qt or windows.h, so the decisions below are
// tested on every system; the real registry is in registry_win.cpp.
namespace Win32 {

// The two Run keys: the machine's (what an installer or an older version
// writes, and only an administrator may) and the current user's.
enum class Hive { Machine, User };

// System error codes the decisions need (those of winerror.h).
constexpr long Success = 0;
constexpr long FileNotFound = 2; // the key or the value is absent
constexpr long AccessDenied = 5;

// The Run keys as the autostart entry needs them. Each call answers with the
// system's error code, Success when it did what it says.
class RunKeyRegistry
{
public:
    virtual ~RunKeyRegistry() = default;
    virtual long readValue(Hive hive, const std::wstring &name, std::wstring *data) = 0;
    virtual long writeValue(Hive hive, const std::wstring &name, const std::wstring &data) = 0;
    virtual long deleteValue(Hive hive, const std::wstring &name) = 0;
};

// The value's data: the quoted executable path and " sys", the argument by
// which the program knows the session started it.
std::wstring RunCommandLine(const std::wstring &executablePath);

// The program's Run value. The machine-wide value is kept where it can be
// written; a user without the rights for it gets their own instead, so the
// choice is never lost in silence.
class RunKeyAutostart
{
public:
    RunKeyAutostart(RunKeyRegistry &registry, std::wstring valueName, std::wstring commandLine);

    // Either value exists.
    bool registered();
    // Writes the value when neither exists (an existing one is left alone,
    // even one that names another folder): the machine's first, the user's
    // when the machine's cannot be written. Success, or the user's error.
    long registerEntry();
    // Removes both values where it can. Success when neither remains.
    long unregisterEntry();

private:
    RunKeyRegistry &m_registry;
    std::wstring m_name;
    std::wstring m_command;
};

} // namespace Win32
