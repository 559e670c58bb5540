#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program, read before anything is
// created: --help and --version print and end without touching the running
// instance or any file; "sys" (the session's autostart entry) starts the
// program hidden in the tray; any other argument that is no option ("SYS",
// a file name) starts it shown, as a start without arguments does; an option
// the program does not know is named in one line on standard error and the
// program starts all the same. Qt's own options (-platform, -style, ...) are
// left to Qt.
struct CommandLine
{
    enum class Action { Start, Help, Version };

    Action action = Action::Start;
    bool startedBySystem = false; // "sys": start hidden in the tray
    QString unknown;              // the first option not understood

    // arguments: the whole command line, the program's name first.
    static CommandLine Parse(const QStringList &arguments);

    // The texts printed for --help and --version; program: the name the
    // program was started by.
    static QString HelpText(const QString &program);
    static QString VersionText(const QString &version);
    // The line printed on standard error for an option not understood.
    static QString UnknownText(const QString &argument);
};
