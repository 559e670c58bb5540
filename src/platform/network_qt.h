#pragma once

#include "platform/networkaccess.h"

#include <memory>

// The network of Qt Network: GETs over one QNetworkAccessManager, and the
// system's network information for whether the machine is online. The
// program has it from the plug-in quellmor_network (networkplugin.h);
// tests link it directly.
std::unique_ptr<NetworkAccess> MakeQtNetworkAccess();
