#include "autostart_xdg.h"

#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString EntryName = QStringLiteral("quellmor.desktop");

// Characters that make the Desktop Entry format require a quoted argument.
bool NeedsQuoting(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

// The Desktop Entry rule for one argument: quoted when it holds a reserved
// character, with ", `, $ and \ escaped inside the quotes.
QString QuoteArgument(const QString &arg)
{
    if (!NeedsQuoting(arg))
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

// Exec is a string value, so its own escapes apply on top of the quoting
// (a literal backslash inside quotes ends up as four), and a literal % must
// be doubled so it is not read as a field code.
QString EscapeStringValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'%':
            out += QStringLiteral("%%");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// True when the [Desktop Entry] group says Hidden=true, which desktops use
// to mark an autostart entry as removed.
bool MarkedHidden(const QByteArray &content)
{
    bool inMainGroup = false;
    for (const QByteArray &raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || line.startsWith('#'))
            continue;
        const int eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed() != "Hidden")
            continue;
        return line.mid(eq + 1).trimmed().toLower() == "true";
    }
    return false;
}

} // namespace

XdgAutostart::XdgAutostart(QString executablePath, QString autostartFolder)
    : m_executablePath(std::move(executablePath))
    , m_folder(std::move(autostartFolder))
{
    if (m_folder.isEmpty()) {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (!config.isEmpty())
            m_folder = config + QStringLiteral("/autostart");
    }
}

QString XdgAutostart::entryPath() const
{
    return m_folder + QLatin1Char('/') + EntryName;
}

QString XdgAutostart::ExecLine(const QString &executablePath)
{
    return EscapeStringValue(QuoteArgument(executablePath)) + QStringLiteral(" sys");
}

bool XdgAutostart::AutostartRegistered()
{
    if (m_folder.isEmpty())
        return false;
    QFile f(entryPath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return !MarkedHidden(f.readAll());
}

bool XdgAutostart::RegisterAutostart()
{
    // An entry that is there is left as it is; one the desktop has switched
    // off (Hidden=true) counts as absent, so the user's new choice takes effect.
    if (AutostartRegistered())
        return true;
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quellmor电脑版\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(ExecLine(m_executablePath));
    // Whole or not at all: a half-written entry could start something else.
    QString reason;
    if (SafeFile::WriteWhole(entryPath(), text.toUtf8(), &reason))
        return true;
    qWarning("quellmor: autostart entry not written to %s: %s", qPrintable(entryPath()), qPrintable(reason));
    return false;
}

bool XdgAutostart::UnregisterAutostart()
{
    if (m_folder.isEmpty())
        return true;
    const QString path = entryPath();
    return QFile::remove(path) || !QFileInfo::exists(path);
}
