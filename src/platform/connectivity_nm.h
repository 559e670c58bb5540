#pragma once

#include "platform/connectivity.h"

#include <QString>

// Whether the machine is online, as NetworkManager tells on the system bus
// (its State): offline only while it says it is disconnected or
// disconnecting. Where it does not run or does not answer, online: a failed
// request costs little, a feed that is never fetched costs the panel. The
// same answers as Qt Network's network information on Linux, without
// loading Qt Network for the question: a program that reads its saved feed
// at the start asks it, and need not go online.
class NetworkManagerConnectivity final : public Connectivity
{
public:
    // busAddress: the bus to ask; empty, the system bus.
    explicit NetworkManagerConnectivity(QString busAddress = QString());
    bool isOnline() const override;

    static constexpr int ReplyTimeoutMs = 1000;

private:
    QString m_busAddress;
};
