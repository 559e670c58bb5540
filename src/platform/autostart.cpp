#include "autostart.h"

#ifdef Q_OS_WIN
#include "autostart_win.h"
#else
#include "autostart_xdg.h"
#endif

std::unique_ptr<Autostart> MakeSystemAutostart(const QString &executablePath)
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryAutostart>(executablePath);
#else
    return std::make_unique<XdgAutostart>(executablePath);
#endif
}
