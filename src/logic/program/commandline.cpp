#include "commandline.h"

#include <QCoreApplication>

namespace {

// Qt's own command-line options, read by the application object; those in
// the first list take a value as the next argument (or after "=").
const QStringList QtOptionsWithValue{QStringLiteral("platform"),
                                     QStringLiteral("platformpluginpath"),
                                     QStringLiteral("platformtheme"),
                                     QStringLiteral("plugin"),
                                     QStringLiteral("qwindowgeometry"),
                                     QStringLiteral("qwindowicon"),
                                     QStringLiteral("qwindowtitle"),
                                     QStringLiteral("session"),
                                     QStringLiteral("style"),
                                     QStringLiteral("stylesheet"),
                                     QStringLiteral("display"),
                                     QStringLiteral("geometry"),
                                     QStringLiteral("name"),
                                     QStringLiteral("title"),
                                     QStringLiteral("visual"),
                                     QStringLiteral("qmljsdebugger")};
const QStringList QtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("sync"),
                          QStringLiteral("nograb"), QStringLiteral("dograb")};

// The name of an option given as -name or --name (with any "=value" cut
// off); empty for an argument that is no option.
QString OptionName(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
        return {};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const int eq = name.indexOf(QLatin1Char('='));
    return eq < 0 ? name : name.left(eq);
}

} // namespace

CommandLine CommandLine::Parse(const QStringList &arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        const QString name = OptionName(arg);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            help = true;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            version = true;
        } else if (name.isEmpty()) {
            // No option: "sys" starts hidden, any other word is no reason not
            // to start shown.
            if (arg == QLatin1String("sys"))
                line.startedBySystem = true;
        } else if (QtOptionsWithValue.contains(name)) {
            if (!arg.contains(QLatin1Char('=')))
                ++i; // its value
        } else if (!QtFlags.contains(name) && line.unknown.isNull()) {
            line.unknown = arg;
        }
    }
    // Asking for help is answered before the version.
    if (help)
        line.action = Action::Help;
    else if (version)
        line.action = Action::Version;
    if (line.action != Action::Start)
        line.startedBySystem = false;
    return line;
}

QString CommandLine::HelpText(const QString &program)
{
    return QCoreApplication::translate("CommandLine",
                                       "用法：%1 [sys]\n"
                                       "Quellmor电脑版：远眺护眼，定时提醒休息。\n"
                                       "\n"
                                       "  sys            随系统启动：隐藏在通知区域\n"
                                       "  -h, --help     显示本帮助并退出\n"
                                       "  -v, --version  显示版本并退出\n")
        .arg(program);
}

QString CommandLine::VersionText(const QString &version)
{
    return QCoreApplication::translate("CommandLine", "Quellmor电脑版 %1\n").arg(version);
}

QString CommandLine::UnknownText(const QString &argument)
{
    return QCoreApplication::translate("CommandLine", "未知选项：%1\n").arg(argument);
}
