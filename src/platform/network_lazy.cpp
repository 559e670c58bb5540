// MakePluginNetworkAccess: the network from the plug-in quellmor_network
// (networkplugin.h), loaded at the first question and kept for the
// program's life.

#include "platform/connectivity_nm.h"
#include "platform/networkaccess.h"
#include "platform/networkplugin.h"
#include "platform/pluginfactory.h"

#include <QObject>

namespace {

// Every fetch where the network code cannot be had: a failure, told from
// the event loop as a real fetch tells it.
class FailedFetch final : public QObject, public WebFetch
{
public:
    void start(const QUrl &, const FetchLimits &, Done done) override
    {
        const quint64 generation = ++m_generation;
        m_done = std::move(done);
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != m_generation || !m_done)
                    return;
                const Done done = std::exchange(m_done, nullptr);
                done(FetchResult{FetchResult::Failed, 0, {}}); // may delete this object
            },
            Qt::QueuedConnection);
    }
    bool running() const override { return bool(m_done); }

private:
    quint64 m_generation = 0;
    Done m_done;
};

class PluginNetworkAccess final : public NetworkAccess
{
public:
    explicit PluginNetworkAccess(const QString &pluginFolder)
        : m_path(PluginPath(pluginFolder, QStringLiteral("quellmor_network")))
    {}

    bool isOnline() const override
    {
#ifdef Q_OS_LINUX
        // Asked of the network manager directly: a program that reads its
        // saved feed at the start asks, and does not load the network code
        // for that.
        return m_state.isOnline();
#else
        const NetworkAccess *network = load();
        return network && network->isOnline();
#endif
    }

    std::unique_ptr<WebFetch> makeFetch() override
    {
        if (NetworkAccess *network = load())
            return network->makeFetch();
        return std::make_unique<FailedFetch>();
    }

private:
    NetworkAccess *load() const
    {
        if (m_tried)
            return m_network.get();
        m_tried = true;
        // The library is never unloaded (the network's code is in it): a
        // loader that goes leaves its library loaded.
        m_loader = std::make_unique<QPluginLoader>(m_path);
        if (NetworkAccessFactory *factory = FindPluginFactory<NetworkAccessFactory>(*m_loader))
            m_network.reset(factory->createNetworkAccess());
        if (!m_network)
            qWarning("quellmor: the network cannot be used, the feed stays the local one: %s",
                     qPrintable(m_loader->errorString()));
        return m_network.get();
    }

    QString m_path;
#ifdef Q_OS_LINUX
    NetworkManagerConnectivity m_state;
#endif
    mutable bool m_tried = false;
    mutable std::unique_ptr<QPluginLoader> m_loader;
    mutable std::unique_ptr<NetworkAccess> m_network;
};

} // namespace

std::unique_ptr<NetworkAccess> MakePluginNetworkAccess(const QString &pluginFolder)
{
    return std::make_unique<PluginNetworkAccess>(pluginFolder);
}
