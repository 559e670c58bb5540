/*
 * Decides the autostart value through RunKeyRegistry, trying the machine's Run key before the
 * user's at each step; any error other than FileNotFound counts as a failure.
 */
#include "runkey.h"

namespace Win32 {

std::wstring RunCommandLine(const std::wstring &executablePath)
{
    // For C:\Apps\q.exe this gives "C:\Apps\q.exe" sys; the quotes keep a path with spaces one
    // argument.
    return L"\"" + executablePath + L"\" sys";
}

RunKeyAutostart::RunKeyAutostart(RunKeyRegistry &registry, std::wstring valueName, std::wstring commandLine)
    : m_registry(registry)
    , m_name(std::move(valueName))
    , m_command(std::move(commandLine))
{}

bool RunKeyAutostart::registered()
{
    std::wstring data;
    for (Hive hive : {Hive::Machine, Hive::User}) {
        // Only a value known to be absent counts as absent: a key that
        // cannot be read may well hold it.
        if (m_registry.readValue(hive, m_name, &data) != FileNotFound)
            return true;
    }
    return false;
}

long RunKeyAutostart::registerEntry()
{
    if (registered())
        return Success;
    if (m_registry.writeValue(Hive::Machine, m_name, m_command) == Success)
        return Success;
    return m_registry.writeValue(Hive::User, m_name, m_command);
}

long RunKeyAutostart::unregisterEntry()
{
    long result = Success;
    for (Hive hive : {Hive::Machine, Hive::User}) {
        const long removed = m_registry.deleteValue(hive, m_name);
        // An absent value is already what removal wants; any other failure is returned, the user's
        // over the machine's when both fail.
        if (removed != Success && removed != FileNotFound)
            result = removed;
    }
    return result;
}

} // namespace Win32
