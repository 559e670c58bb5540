#pragma once

#include "platform/networkaccess.h"

#include <QObject>

// What the plug-in quellmor_network makes: the network of Qt Network
// (network_qt.h). Qt Network with the Kerberos, GSSAPI and proxy libraries
// it brings costs a program that only waits in the tray about 1.8 MB
// resident (bench/README.md), so it comes with the plug-in, in the plugins
// folder beside the executable, loaded the first time the feed download
// asks whether the machine is online.
class NetworkAccessFactory
{
public:
    virtual ~NetworkAccessFactory() = default;
    virtual NetworkAccess *createNetworkAccess() = 0;
};

#define NetworkAccessFactory_iid "org.quellmor.NetworkAccessFactory/1"
Q_DECLARE_INTERFACE(NetworkAccessFactory, NetworkAccessFactory_iid)
