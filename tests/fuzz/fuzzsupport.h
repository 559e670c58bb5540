#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the libFuzzer harnesses.
namespace FuzzSupport {

// Qt's warnings about odd input (file names with NUL, bad XML) would flood
// the fuzzer's output and slow every run; a failing check says what it needs.
inline void SilenceQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// The fuzzer's bytes without a copy and without a terminating NUL, so that
// reading past the end is caught by AddressSanitizer.
inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken property: says which, then aborts so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool ok, const char *what)
{
    if (!ok)
        Fail(what);
}

} // namespace FuzzSupport
