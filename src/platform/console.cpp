/*
 * Writes text to standard output or error. On Windows it attaches to the parent's console when no
 * handle exists. Elsewhere it writes through the C streams in the local 8-bit encoding and flushes
 * at once.
 */
#include "console.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#endif

void WriteToConsole(const QString &text, ConsoleStream stream)
{
#ifdef Q_OS_WIN
    const DWORD which = stream == ConsoleStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        // Started from a command prompt without redirection: its console.
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        handle = GetStdHandle(which);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return;
    }
    DWORD written = 0;
    DWORD mode = 0;
    // A console handle takes UTF-16 text through WriteConsoleW; a redirected file or pipe fails
    // GetConsoleMode and gets UTF-8 bytes.
    if (GetConsoleMode(handle, &mode)) {
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written, nullptr);
    } else {
        const QByteArray bytes = text.toUtf8();
        WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    }
#else
    FILE *out = stream == ConsoleStream::Error ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), out);
    std::fflush(out);
#endif
}
