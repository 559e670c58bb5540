#pragma once

#include <QString>

#include <memory>

// Starting the program with the user's session. The entry starts the program
// with the argument "sys", by which the main window knows to start hidden in
// the tray. Only the settings dialog uses it: to show the current choice and
// to apply the user's new one, telling the user when that failed.
class Autostart
{
public:
    virtual ~Autostart() = default;
    // Whether the entry exists (on Linux: and is not hidden).
    virtual bool AutostartRegistered() = 0;
    // Writes the entry when there is none; an existing entry, even one that
    // names another folder, is left as it is. False when it could not be
    // written.
    virtual bool RegisterAutostart() = 0;
    // Removes the entry; removing a missing entry does nothing. False when
    // an entry is left that could not be removed.
    virtual bool UnregisterAutostart() = 0;
};

// The command the entry names for the executable: in an installed copy,
// whose executable lives in <prefix>/lib/<name>/ and is started through the
// link <prefix>/bin/<name>, that link (it stays the same when the program
// folder moves with a new version); otherwise the executable itself.
QString StartingCommand(const QString &executablePath);

// The entry of this system (the registry Run value on Windows, an XDG
// autostart entry elsewhere) for the given executable.
std::unique_ptr<Autostart> MakeSystemAutostart(const QString &executablePath);
