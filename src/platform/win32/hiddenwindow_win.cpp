/*
 * Registers a window class in the module holding this code and makes one never-shown window of it,
 * top-level or message-only under HWND_MESSAGE.
 */
#include "hiddenwindow_win.h"

namespace Win32 {

namespace {

HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    // Found by the address of this function, so the module is the one this code is in; its
    // reference count is left unchanged.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

} // namespace

HWND MakeHiddenWindow(const wchar_t *className, WNDPROC procedure, bool topLevel)
{
    const HINSTANCE module = ThisModule();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.lpszClassName = className;
    // A class already registered by an earlier call is used as it stands, with the procedure it
    // was first registered with.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    // A top-level one is kept off the taskbar and the task switcher, should
    // anything show it.
    if (topLevel)
        return CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module,
                               nullptr);
    return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
}

} // namespace Win32
