#pragma once

#include "platform/win32/runkey.h"

#include <map>
#include <string>
#include <utility>

// The two Run keys in memory, with a hive that can be made to refuse writes
// or removals as a user without administrator rights finds the machine's.
// Plain C++: the Windows test program uses it too.
class FakeRunKeyRegistry final : public Win32::RunKeyRegistry
{
public:
    std::map<std::pair<Win32::Hive, std::wstring>, std::wstring> values;
    bool machineLocked = false; // writes and removals there are refused
    bool userLocked = false;

    long readValue(Win32::Hive hive, const std::wstring &name, std::wstring *data) override
    {
        const auto it = values.find({hive, name});
        if (it == values.end())
            return Win32::FileNotFound;
        *data = it->second;
        return Win32::Success;
    }
    long writeValue(Win32::Hive hive, const std::wstring &name, const std::wstring &data) override
    {
        if (locked(hive))
            return Win32::AccessDenied;
        values[{hive, name}] = data;
        return Win32::Success;
    }
    long deleteValue(Win32::Hive hive, const std::wstring &name) override
    {
        if (locked(hive))
            return Win32::AccessDenied;
        return values.erase({hive, name}) ? Win32::Success : Win32::FileNotFound;
    }

private:
    bool locked(Win32::Hive hive) const { return hive == Win32::Hive::Machine ? machineLocked : userLocked; }
};
