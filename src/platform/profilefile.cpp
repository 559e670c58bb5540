#include "profilefile.h"

#include <QByteArrayView>

#include <optional>

namespace ProfileFile {
namespace {

// One line of the file as it stands: its bytes without the line end, and
// where the next line starts. The file is never decoded as a whole, so every
// line the program does not change is written back byte for byte, whatever
// its encoding.
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;  // before "\r\n" or "\n"
    qsizetype next = 0; // after the line end
};

class Lines
{
public:
    explicit Lines(const QByteArray &content)
        : m_content(content)
    {}
    bool read(Line *line)
    {
        if (m_pos >= m_content.size())
            return false;
        line->start = m_pos;
        qsizetype nl = m_content.indexOf('\n', m_pos);
        if (nl < 0)
            nl = m_content.size();
        line->next = nl < m_content.size() ? nl + 1 : nl;
        line->end = (nl > m_pos && m_content.at(nl - 1) == '\r') ? nl - 1 : nl;
        m_pos = line->next;
        return true;
    }

private:
    const QByteArray &m_content;
    qsizetype m_pos = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView Trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && IsBlank(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && IsBlank(v.back()))
        v.chop(1);
    return v;
}

QByteArrayView View(const QByteArray &content, const Line &line)
{
    return QByteArrayView(content.constData() + line.start, line.end - line.start);
}

// Section name of a header line, or nothing when the line is none.
std::optional<QByteArrayView> SectionOf(QByteArrayView line)
{
    const QByteArrayView t = Trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return Trimmed(t.sliced(1, close - 1));
}

// Splits "key = value" lines; false for a line without '='.
bool SplitPair(QByteArrayView line, QByteArrayView *key, QByteArrayView *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = Trimmed(line.first(eq));
    *value = Trimmed(line.sliced(eq + 1));
    return true;
}

bool SameName(QByteArrayView a, const QString &b)
{
    // Plain ASCII names (all of the program's) compare without decoding.
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

QString CutToBytes(const QString &value)
{
    if (value.toUtf8().size() <= MaxValueBytes)
        return value;
    QString out;
    int bytes = 0;
    for (int i = 0; i < value.size();) {
        const int len = (value.at(i).isHighSurrogate() && i + 1 < value.size()) ? 2 : 1;
        const QString ch = value.mid(i, len);
        const int chBytes = ch.toUtf8().size();
        if (bytes + chBytes > MaxValueBytes)
            break;
        out += ch;
        bytes += chBytes;
        i += len;
    }
    return out;
}

} // namespace

QString ReadValue(const QByteArray &content, const QString &section, const QString &key)
{
    Lines lines(content);
    Line line;
    bool inSection = false;
    while (lines.read(&line)) {
        const QByteArrayView text = View(content, line);
        if (const auto name = SectionOf(text)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        QByteArrayView k, v;
        if (SplitPair(text, &k, &v) && SameName(k, key)) {
            if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                v = v.sliced(1, v.size() - 2);
            return CutToBytes(QString::fromUtf8(v));
        }
    }
    return {};
}

QByteArray WriteValue(const QByteArray &content, const QString &section, const QString &key, const QString &value)
{
    const QByteArray eol = content.isEmpty() || content.contains("\r\n") ? QByteArrayLiteral("\r\n") : "\n";
    const QByteArray valueBytes = value.toUtf8();

    Lines lines(content);
    Line line;
    bool inSection = false;
    qsizetype insertAt = -1; // after the last non-blank line of the wanted section
    while (lines.read(&line)) {
        const QByteArrayView text = View(content, line);
        if (const auto name = SectionOf(text)) {
            if (inSection)
                break; // left the wanted section
            inSection = SameName(*name, section);
            if (inSection)
                insertAt = line.next;
            continue;
        }
        if (!inSection)
            continue;
        QByteArrayView k, v;
        if (SplitPair(text, &k, &v) && SameName(k, key)) {
            // Only this line changes: the key keeps its spelling, the rest of
            // the file its bytes.
            QByteArray out;
            out.reserve(content.size() + valueBytes.size() + k.size() + 1);
            out.append(content.constData(), line.start);
            out.append(k.data(), k.size());
            out.append('=');
            out.append(valueBytes);
            out.append(content.constData() + line.end, content.size() - line.end);
            return out;
        }
        if (!Trimmed(text).isEmpty())
            insertAt = line.next;
    }

    QByteArray added;
    QByteArray out;
    if (insertAt >= 0) {
        added = key.toUtf8() + '=' + valueBytes + eol;
    } else {
        insertAt = content.size();
        added = '[' + section.toUtf8() + ']' + eol + key.toUtf8() + '=' + valueBytes + eol;
    }
    out.reserve(content.size() + added.size() + eol.size());
    out.append(content.constData(), insertAt);
    // A last line without its line end gets one before anything follows it;
    // one that ends in a lone carriage return gets the line feed it lacks.
    if (insertAt > 0 && content.at(insertAt - 1) == '\r')
        out.append('\n');
    else if (insertAt > 0 && content.at(insertAt - 1) != '\n')
        out.append(eol);
    out.append(added);
    out.append(content.constData() + insertAt, content.size() - insertAt);
    return out;
}

} // namespace ProfileFile
