#pragma once

#include <windows.h>

// A window of the program's that is never shown, of a class of its own
// (registered once for the module, found there the next time) with the given
// procedure: message-only, or top-level where the system's broadcasts must
// reach it (they pass message-only windows by). Null when it cannot be made.
// Windows only.
namespace Win32 {

HWND MakeHiddenWindow(const wchar_t *className, WNDPROC procedure, bool topLevel);

} // namespace Win32
