#include "profilefile.h"

#include <QList>

namespace ProfileFile {
namespace {

// Section name of a header line, or a null text when the line is none.
QString SectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits "key = value" lines; false for a line without '='.
bool SplitPair(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    *value = line.mid(eq + 1).trimmed();
    return true;
}

QStringList SplitLines(const QByteArray &content, QString *eol)
{
    const QString text = QString::fromUtf8(content);
    *eol = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
    QString eol;
    const QStringList lines = SplitLines(content, &eol);
    bool inSection = false;
    for (const QString &line : lines) {
        const QString name = SectionOf(line);
        if (!name.isNull()) {
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (SplitPair(line, &k, &v) && SameName(k, key)) {
            if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                                  (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            return CutToBytes(v);
        }
    }
    return {};
}

QByteArray WriteValue(const QByteArray &content, const QString &section, const QString &key, const QString &value)
{
    QString eol;
    QStringList lines = SplitLines(content, &eol);
    if (content.isEmpty())
        eol = QStringLiteral("\r\n");
    const QString pair = key + QLatin1Char('=') + value;

    int sectionStart = -1; // index of the header line
    int lastPairLine = -1; // last non-blank line of the section
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = SectionOf(lines.at(i));
        if (!name.isNull()) {
            if (sectionStart >= 0)
                break; // left the wanted section
            if (SameName(name, section)) {
                sectionStart = i;
                lastPairLine = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        QString k, v;
        if (SplitPair(lines.at(i), &k, &v) && SameName(k, key)) {
            lines[i] = k + QLatin1Char('=') + value;
            return (lines.join(eol) + eol).toUtf8();
        }
        if (!lines.at(i).trimmed().isEmpty())
            lastPairLine = i;
    }
    if (sectionStart >= 0) {
        lines.insert(lastPairLine + 1, pair);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(pair);
    }
    return (lines.join(eol) + eol).toUtf8();
}

} // namespace ProfileFile
