/*
 * Wraps one WebFetch, which is made from the network at the first start and kept for later starts.
 */
#include "httpfetch.h"

HttpFetch::HttpFetch(NetworkAccess &net, QObject *parent)
    : QObject(parent)
    , m_net(net)
{}

HttpFetch::~HttpFetch() = default;

void HttpFetch::start(const QUrl &url, const FetchLimits &limits, Done done)
{
    if (!m_fetch)
        m_fetch = m_net.makeFetch();
    m_fetch->start(url, limits, std::move(done));
}
