#pragma once

#include <QByteArray>
#include <QString>

// The INI profile format as the Windows profile functions read and write it:
// names match without regard to case, the first match wins, blanks around
// names and values are dropped, one pair of enclosing quotes is removed, and
// a write keeps every other line of the file as it was.
namespace ProfileFile {

// The longest value a read returns, in bytes of the file's encoding (UTF-8).
constexpr int MaxValueBytes = 143;

// The value of key in section, or an empty text when the file, section or
// key is missing. A longer value is cut to MaxValueBytes, never inside a
// character.
QString ReadValue(const QByteArray &content, const QString &section, const QString &key);

// The file's new content with key in section set to value; the section and
// key are appended when missing.
QByteArray WriteValue(const QByteArray &content, const QString &section, const QString &key, const QString &value);

} // namespace ProfileFile
