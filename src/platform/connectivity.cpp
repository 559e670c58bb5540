#include "connectivity.h"

#include <QNetworkInformation>

SystemConnectivity::SystemConnectivity() = default;

bool SystemConnectivity::isOnline() const
{
    // The backend (plugins, a bus connection) is loaded only when a download
    // first asks, not by a program that waits in the tray.
    if (!m_asked) {
        m_asked = true;
        m_hasBackend = QNetworkInformation::instance() != nullptr || QNetworkInformation::loadDefaultBackend();
    }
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
