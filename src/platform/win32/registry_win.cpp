/*
 * Reads, writes and deletes one named value under the Run key of either hive, opening the key for
 * each call and closing it before returning. Each call returns the registry's error code
 * unchanged, so RunKeyAutostart can tell a missing value (FileNotFound) from a key it may not
 * read.
 */
#include "registry_win.h"

#include <windows.h>

#include <vector>

namespace Win32 {
namespace {

const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

HKEY Root(Hive hive)
{
    return hive == Hive::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

} // namespace

long SystemRunKeyRegistry::readValue(Hive hive, const std::wstring &name, std::wstring *data)
{
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(Root(hive), RunKey, 0, KEY_QUERY_VALUE, &key);
    if (opened != ERROR_SUCCESS)
        return opened;
    DWORD type = 0;
    DWORD bytes = 0;
    // With no buffer, this query gives only the size in bytes; when no data is wanted, it only
    // tells whether the value exists.
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
    if (result == ERROR_SUCCESS && data) {
        // One character more than the size, zeroed, so the text ends even where the stored data
        // has no NUL: 7 bytes give 4 characters. If the value grows between the two queries, the
        // second fails, its error is returned, and data is left untouched.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        result = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &bytes);
        if (result == ERROR_SUCCESS) {
            // Stored data need not end in a NUL; a stored NUL is not part of the text.
            std::wstring text(buffer.data(), bytes / sizeof(wchar_t));
            while (!text.empty() && text.back() == L'\0')
                text.pop_back();
            *data = text;
        }
    }
    RegCloseKey(key);
    return result;
}

long SystemRunKeyRegistry::writeValue(Hive hive, const std::wstring &name, const std::wstring &data)
{
    HKEY key = nullptr;
    const LONG created =
        RegCreateKeyExW(Root(hive), RunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS)
        return created;
    // REG_SZ is stored with its terminating NUL: (characters + 1) x 2 bytes.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LONG result =
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()), bytes);
    RegCloseKey(key);
    return result;
}

long SystemRunKeyRegistry::deleteValue(Hive hive, const std::wstring &name)
{
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(Root(hive), RunKey, 0, KEY_SET_VALUE, &key);
    if (opened != ERROR_SUCCESS)
        return opened;
    const LONG result = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    return result;
}

} // namespace Win32
