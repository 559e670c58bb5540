// MakeSystemCallState on Linux: the call state from the plug-in
// quellmor_calls (callplugin.h), in the plugins folder beside the
// executable, loaded at the first call and kept for the program's life.

#include "platform/callplugin.h"
#include "platform/callstate.h"
#include "platform/pluginfactory.h"

std::unique_ptr<CallState> MakeSystemCallState(const QString &cameraFolder)
{
    // Never unloaded: the call state's code is in it.
    static auto *loader = new QPluginLoader(PluginPath(ProgramPluginFolder(), QStringLiteral("quellmor_calls")));
    CallStateFactory *factory = FindPluginFactory<CallStateFactory>(*loader);
    if (!factory) {
        // Without it nothing can tell, and the rests come as they would
        // with no call watched.
        qWarning("quellmor: calls cannot be watched: %s", qPrintable(loader->errorString()));
        return std::make_unique<NoCallState>();
    }
    return std::unique_ptr<CallState>(factory->createCallState(cameraFolder));
}
