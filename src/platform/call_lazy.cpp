// MakeSystemCallState on Linux: the call state from the plug-in
// quellmor_calls (callplugin.h), in the plugins folder beside the
// executable, loaded at the first call and kept for the program's life.

#include "platform/callplugin.h"
#include "platform/callstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

std::unique_ptr<CallState> MakeSystemCallState(const QString &cameraFolder)
{
    // Linked into the executable, the plug-in is among the static ones.
    CallStateFactory *factory = nullptr;
    for (QObject *plugin : QPluginLoader::staticInstances())
        if ((factory = qobject_cast<CallStateFactory *>(plugin)))
            break;
    if (!factory) {
        // Never unloaded: the call state's code is in it. An absolute path:
        // a relative one would be looked for in the library paths instead.
        static auto *loader = new QPluginLoader(QDir(QCoreApplication::applicationDirPath() +
                                                     QStringLiteral("/plugins"))
                                                    .absoluteFilePath(QStringLiteral("quellmor_calls")));
        factory = qobject_cast<CallStateFactory *>(loader->instance());
        if (!factory) {
            // Without it nothing can tell, and the rests come as they would
            // with no call watched.
            qWarning("quellmor: calls cannot be watched: %s", qPrintable(loader->errorString()));
            return std::make_unique<NoCallState>();
        }
    }
    return std::unique_ptr<CallState>(factory->createCallState(cameraFolder));
}
