#pragma once

#include "platform/win32/runkey.h"

namespace Win32 {

// The real Run keys, through the wide-character registry functions.
// Compiled on Windows only.
class SystemRunKeyRegistry final : public RunKeyRegistry
{
public:
    long readValue(Hive hive, const std::wstring &name, std::wstring *data) override;
    long writeValue(Hive hive, const std::wstring &name, const std::wstring &data) override;
    long deleteValue(Hive hive, const std::wstring &name) override;
};

} // namespace Win32
