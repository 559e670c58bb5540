#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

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
                  // HTTP or content error (a body that does not inflate, say)
        TimedOut, // no answer or too slow
        TooLarge, // the body passed the limit
    };
    Outcome outcome = Failed;
    int status = 0;  // HTTP status, 0 when none arrived; kept when Failed too
    QByteArray body; // kept only for a complete answer with status 200
    bool ok() const { return outcome == Finished && status == 200; }
};

// One bounded GET over a network access manager passed in. Only http and
// https addresses are fetched, and a redirect is followed only within the
// same scheme. Never blocks: `done` is called later from the event loop,
// exactly once, unless the fetch is destroyed first (then not at all).
class HttpFetch final : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const FetchResult &)>;

    HttpFetch(QNetworkAccessManager &net, QObject *parent = nullptr);
    ~HttpFetch() override;

    // Starts a fetch; one at a time per object (a running one is dropped).
    void start(const QUrl &url, const FetchLimits &limits, Done done);
    bool running() const { return !m_reply.isNull(); }

    static bool IsWebScheme(const QUrl &url);

private:
    void onMetaData();
    void onReadyRead();
    void onRedirected(const QUrl &url);
    void onFinished();
    void stop(FetchResult::Outcome outcome);
    void finish(FetchResult result);
    void drop();
    int status() const;

    QNetworkAccessManager &m_net;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    FetchLimits m_limits;
    QString m_scheme;
    QByteArray m_body;
    qint64 m_received = 0;
    quint64 m_generation = 0; // tells a stale queued answer from the current fetch
    Done m_done;
};
