// The plug-in quellmor_calls: the call state of Linux with the sound
// server's and PipeWire's client libraries, apart from the program until a
// rest first may wait for a call.

#include "platform/call_linux.h"
#include "platform/callplugin.h"

#include <QObject>

class CallStatePlugin final : public QObject, public CallStateFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CallStateFactory_iid)
    Q_INTERFACES(CallStateFactory)

public:
    CallState *createCallState(const QString &cameraFolder) override
    {
        return MakeLinuxCallState(cameraFolder).release();
    }
};

#include "callplugin.moc"
