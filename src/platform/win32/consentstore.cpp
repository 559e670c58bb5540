#include "platform/win32/consentstore.h"

namespace Win32 {

namespace {

// A QWORD value of the key, 0 when it is missing.
unsigned long long QwordOf(HKEY key, const wchar_t *name)
{
    unsigned long long value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&value), &size) != ERROR_SUCCESS ||
        type != REG_QWORD)
        return 0;
    return value;
}

// True when a program under key (one subkey a program) uses it now; the
// subkey named NonPackaged holds the desktop programs, one level deeper.
bool AnyInUse(HKEY key, bool descend)
{
    wchar_t name[512];
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name / sizeof name[0];
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return false;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        bool inUse;
        if (descend && lstrcmpiW(name, L"NonPackaged") == 0)
            inUse = AnyInUse(sub, false);
        else
            inUse = QwordOf(sub, L"LastUsedTimeStart") != 0 && QwordOf(sub, L"LastUsedTimeStop") == 0;
        RegCloseKey(sub);
        if (inUse)
            return true;
    }
}

} // namespace

std::wstring ConsentStoreKey(Capability capability)
{
    return std::wstring(L"Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\") +
           (capability == Capability::Microphone ? L"microphone" : L"webcam");
}

bool CapabilityInUse(Capability capability)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ConsentStoreKey(capability).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool inUse = AnyInUse(key, true);
    RegCloseKey(key);
    return inUse;
}

ConsentStoreWatch::ConsentStoreWatch(Capability capability)
{
    // Made when missing (a machine without the store yet), so that the
    // first program to use the capability is heard too.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, ConsentStoreKey(capability).c_str(), 0, nullptr, 0, KEY_READ | KEY_NOTIFY,
                        nullptr, &m_key, nullptr) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (m_event && !arm()) {
        CloseHandle(m_event);
        m_event = nullptr;
    }
}

ConsentStoreWatch::~ConsentStoreWatch()
{
    if (m_event)
        CloseHandle(m_event);
    if (m_key)
        RegCloseKey(m_key);
}

bool ConsentStoreWatch::arm()
{
    return m_key && m_event &&
           RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, m_event, TRUE) ==
               ERROR_SUCCESS;
}

} // namespace Win32
