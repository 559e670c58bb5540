/*
 * Chooses the command an autostart entry starts and, when compiling, the platform's kind of entry.
 */
#include "autostart.h"

#ifdef Q_OS_WIN
#include "autostart_win.h"
#else
#include "autostart_xdg.h"
#endif

#include <QDir>
#include <QFileInfo>

QString StartingCommand(const QString &executablePath)
{
    const QFileInfo executable(executablePath);
    // For /opt/lib/app/app this is /opt/lib/app/../../bin/app, cleaned to /opt/bin/app.
    const QString link =
        QDir::cleanPath(executable.absolutePath() + QStringLiteral("/../../bin/") + executable.fileName());
    const QFileInfo command(link);
    // Only a command that is this very program: not a copy, not another one.
    if (command.isSymLink() && command.exists() && command.canonicalFilePath() == executable.canonicalFilePath())
        return link;
    // Anything else, such as a plain file or a link to another program, keeps the executable's own
    // path.
    return executablePath;
}

std::unique_ptr<Autostart> MakeSystemAutostart(const QString &executablePath)
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryAutostart>(executablePath);
#else
    return std::make_unique<XdgAutostart>(executablePath);
#endif
}
