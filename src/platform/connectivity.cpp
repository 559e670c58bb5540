#include "connectivity.h"

#include <QNetworkInformation>

SystemConnectivity::SystemConnectivity()
{
    m_hasBackend = QNetworkInformation::instance() != nullptr || QNetworkInformation::loadDefaultBackend();
}

bool SystemConnectivity::isOnline() const
{
    if (!m_hasBackend)
        return true;
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (info == nullptr)
        return true;
    // Only a definite "no network" counts as offline: a local-only network
    // may still reach a data server inside it, and an unknown state is no
    // reason to give up.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}
