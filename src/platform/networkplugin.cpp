// The plug-in quellmor_network: Qt Network, apart from the program until the
// feed download first needs it.

#include "platform/network_qt.h"
#include "platform/networkplugin.h"

#include <QObject>

class NetworkAccessPlugin final : public QObject, public NetworkAccessFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID NetworkAccessFactory_iid)
    Q_INTERFACES(NetworkAccessFactory)

public:
    NetworkAccess *createNetworkAccess() override { return MakeQtNetworkAccess().release(); }
};

#include "networkplugin.moc"
