#pragma once

#include "platform/networkaccess.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>


// One bounded GET over the network passed in (FetchLimits, FetchResult and
// the rules of a fetch: networkaccess.h). Only http and https addresses are
// fetched, and a redirect is followed only within the same scheme. Never
// blocks: `done` is called later from the event loop, exactly once, unless
// the fetch is destroyed first (then not at all). The network is asked for
// its fetch at the first start, not before: a program that never fetches
// never loads the network code.
class HttpFetch final : public QObject
{
    Q_OBJECT
public:
    using Done = WebFetch::Done;

    HttpFetch(NetworkAccess &net, QObject *parent = nullptr);
    ~HttpFetch() override;

    // Starts a fetch; one at a time per object (a running one is dropped).
    void start(const QUrl &url, const FetchLimits &limits, Done done);
    bool running() const { return m_fetch && m_fetch->running(); }

    static bool IsWebScheme(const QUrl &url) { return IsWebAddress(url); }

private:
    NetworkAccess &m_net;
    std::unique_ptr<WebFetch> m_fetch;
};
