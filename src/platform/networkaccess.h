#pragma once

#include "platform/connectivity.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// Bounds on one request. A server that never answers, or answers a byte at a
// time, must not hold a load forever; a body past the limit is not a feed or
// a picture the program would show.
struct FetchLimits
{
    int transferTimeoutMs = 15000; // no byte for this long ends the request
    int deadlineMs = 30000;        // the whole request, however it trickles
    qint64 maxBytes = 1024 * 1024;
};

struct FetchResult
{
    enum Outcome {
        Finished, // the server answered in full, and Qt saw nothing wrong with it
        Failed,   // refused address, redirect to another scheme, or any network,
                  // HTTP or content error (a body that does not inflate, say);
                  // also every fetch where the network code cannot be loaded
        TimedOut, // no answer or too slow
        TooLarge, // the body passed the limit
    };
    Outcome outcome = Failed;
    int status = 0;  // HTTP status, 0 when none arrived; kept when Failed too
    QByteArray body; // kept only for a complete answer with status 200
    bool ok() const { return outcome == Finished && status == 200; }
};

// Whether an address is one the program fetches: http or https, with a host.
inline bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// One bounded GET at a time. Only http and https addresses are fetched, and
// a redirect is followed only within the same scheme. Never blocks: `done`
// is called later from the event loop, exactly once, unless the fetch is
// destroyed or started again first (then not at all).
class WebFetch
{
public:
    using Done = std::function<void(const FetchResult &)>;
    virtual ~WebFetch() = default;
    virtual void start(const QUrl &url, const FetchLimits &limits, Done done) = 0;
    virtual bool running() const = 0;
};

// What the feed download needs of the network: whether the machine is
// online, and bounded GETs. The real one is Qt Network's (network_qt.h),
// which costs a program that only waits in the tray resident memory
// (bench/README.md): the program holds it in the plug-in quellmor_network,
// loaded the first time either is asked for (MakePluginNetworkAccess).
class NetworkAccess : public Connectivity
{
public:
    virtual std::unique_ptr<WebFetch> makeFetch() = 0;
};

// The network from the plug-in quellmor_network in pluginFolder (or linked
// in), loaded at the first question and kept for the program's life; on
// Linux whether the machine is online is asked of NetworkManager on the
// bus (connectivity_nm.h), and only the first fetch loads the plug-in.
// Where it cannot be loaded, said once on the log, every fetch fails (and
// elsewhere the machine counts as offline): the feed stays the local one.
std::unique_ptr<NetworkAccess> MakePluginNetworkAccess(const QString &pluginFolder);
