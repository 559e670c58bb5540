// The settings file can be edited by hand, so reads and writes must survive
// any content. The input is "section NUL key NUL value NUL content"; when the
// section, key and value are ones the program could write, a read after the
// write gives the value back, and the write changes nothing but that line.
#include "fuzzsupport.h"

#include "platform/profilefile.h"

#include <QList>
#include <QString>

using FuzzSupport::Check;

namespace {

// Text as the fuzzer gave it, when it is valid UTF-8 (the file's encoding).
bool DecodeUtf8(const QByteArray &bytes, QString *text)
{
    *text = QString::fromUtf8(bytes);
    return text->toUtf8() == bytes;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// No blank of any kind at either end: what counts as a blank around a name or
// value is the reader's business, so no candidate is tried.
bool HasOuterBlank(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

// A name the program could use: a header "[name]" and a line "name=..." read
// back as this name and as nothing else.
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && !HasLineBreak(name) && !HasOuterBlank(name) && !name.contains(QLatin1Char('=')) &&
           !name.contains(QLatin1Char(']')) && !name.startsWith(QLatin1Char('['));
}

// A value that reads back as written: one pair of enclosing quotes would be
// taken off, and a longer one is cut.
bool IsPlainValue(const QString &value)
{
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''));
    return !HasLineBreak(value) && !HasOuterBlank(value) && !quoted &&
           value.toUtf8().size() <= ProfileFile::MaxValueBytes;
}

// The file's lines without their line ends ("\n", "\r\n", or a lone '\r'
// closing the file). Only line ends may differ after a write: a file whose
// lines end in both ways is written with one of them.
QList<QByteArray> LinesOf(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Every line of before is in after, in order: either one line (the one that
// held the key) changed and none was added, or none changed and one or two
// (the pair, and its section's header) were added.
bool KeepsOtherLines(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> a = LinesOf(before);
    const QList<QByteArray> b = LinesOf(after);
    if (b.size() < a.size() || b.size() > a.size() + 2)
        return false;
    qsizetype head = 0;
    while (head < a.size() && a.at(head) == b.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && a.at(a.size() - 1 - tail) == b.at(b.size() - 1 - tail))
        ++tail;
    const qsizetype changed = a.size() - head - tail;
    return changed == 0 || (changed == 1 && b.size() == a.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::Bytes(data, size);
    // Parts the input lacks stay empty; the rest is the content.
    QByteArray parts[3];
    qsizetype pos = 0;
    for (QByteArray &part : parts) {
        const qsizetype nul = input.indexOf('\0', pos);
        if (nul < 0)
            break;
        part = input.mid(pos, nul - pos);
        pos = nul + 1;
    }
    // The content keeps the fuzzer's buffer, so reads past its end are seen.
    const QByteArray content = QByteArray::fromRawData(input.constData() + pos, input.size() - pos);

    QString section, key, value;
    const bool sectionValid = DecodeUtf8(parts[0], &section);
    const bool keyValid = DecodeUtf8(parts[1], &key);
    const bool valueValid = DecodeUtf8(parts[2], &value);

    const QString read = ProfileFile::ReadValue(content, section, key);
    Check(read.toUtf8().size() <= ProfileFile::MaxValueBytes, "a read gave a value longer than the limit");
    const QByteArray written = ProfileFile::WriteValue(content, section, key, value);

    if (!sectionValid || !keyValid || !valueValid || !IsPlainName(section) || !IsPlainName(key) || !IsPlainValue(value))
        return 0;
    Check(ProfileFile::ReadValue(written, section, key) == value, "a read after a write did not give the value back");
    Check(KeepsOtherLines(content, written), "a write changed more than the line of its key");
    return 0;
}
