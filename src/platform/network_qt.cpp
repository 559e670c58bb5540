// The network of Qt Network (network_qt.h): one bounded GET a fetch, over a
// network access manager made at the first fetch, and the system's network
// information.

#include "platform/network_qt.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

// One bounded GET at a time over the network access manager passed in.
class QtWebFetch final : public QObject, public WebFetch
{
public:
    explicit QtWebFetch(QNetworkAccessManager &net);
    ~QtWebFetch() override;

    void start(const QUrl &url, const FetchLimits &limits, Done done) override;
    bool running() const override { return !m_reply.isNull(); }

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

constexpr int MaxRedirects = 5;

QtWebFetch::QtWebFetch(QNetworkAccessManager &net)
    : m_net(net)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(FetchResult::TimedOut); });
}

QtWebFetch::~QtWebFetch()
{
    drop();
}

void QtWebFetch::start(const QUrl &url, const FetchLimits &limits, Done done)
{
    drop();
    ++m_generation;
    m_done = std::move(done);
    m_limits = limits;
    m_body.clear();
    m_received = 0;

    if (!IsWebAddress(url)) {
        // Answer later all the same, so callers see one order of events.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation && m_done)
                    finish(FetchResult{FetchResult::Failed, 0, {}});
            },
            Qt::QueuedConnection);
        return;
    }

    m_scheme = url.scheme().toLower();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(limits.transferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A compressed answer that inflates past the limit is refused while it
    // inflates, not only after Qt has built up its own 10 MiB of it.
    request.setDecompressedSafetyCheckThreshold(limits.maxBytes);

    m_reply = m_net.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &QtWebFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &QtWebFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &QtWebFetch::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &QtWebFetch::onFinished);
    m_deadline.start(limits.deadlineMs);
}

int QtWebFetch::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void QtWebFetch::onMetaData()
{
    // A declared length past the limit needs no reading to be refused.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes && status() / 100 != 3)
        stop(FetchResult::TooLarge);
}

void QtWebFetch::onReadyRead()
{
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > m_limits.maxBytes) {
        stop(FetchResult::TooLarge);
        return;
    }
    m_body.append(chunk);
}

void QtWebFetch::onRedirected(const QUrl &url)
{
    // http to https would be safe, but to a file: or ftp: address is not;
    // keeping to one scheme keeps the rule simple to check.
    if (!IsWebAddress(url) || url.scheme().toLower() != m_scheme) {
        stop(FetchResult::Failed);
        return;
    }
    m_body.clear();
    m_received = 0;
    emit m_reply->redirectAllowed();
}

void QtWebFetch::onFinished()
{
    // Whatever arrived after the last readyRead still counts, and is limited.
    const QByteArray rest = m_reply->readAll();
    m_received += rest.size();
    if (m_received > m_limits.maxBytes) {
        stop(FetchResult::TooLarge); // may delete this object: nothing may follow
        return;
    }
    m_body.append(rest);
    FetchResult result;
    result.status = status();
    const auto error = m_reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        result.outcome = FetchResult::TimedOut; // the transfer timeout cancels the request
    else if (error != QNetworkReply::NoError || result.status == 0)
        // Content errors come with the status line the server sent, 200
        // included: a body that would not inflate, or that Qt cut off as a
        // decompression bomb, is still no answer to keep.
        result.outcome = FetchResult::Failed;
    else
        result.outcome = FetchResult::Finished;
    if (result.ok())
        result.body = std::move(m_body);
    finish(std::move(result));
}

void QtWebFetch::stop(FetchResult::Outcome outcome)
{
    FetchResult result;
    result.outcome = outcome;
    result.status = status();
    finish(std::move(result));
}

void QtWebFetch::finish(FetchResult result)
{
    drop();
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result); // may delete this object: nothing may follow
}

void QtWebFetch::drop()
{
    m_deadline.stop();
    m_body.clear();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }
}

// Whether the machine is online: the system's network information backend.
// Where no backend answers (no network manager running), the machine is
// taken as online: a failed request costs little, a feed that is never
// fetched costs the panel.
class QtNetworkAccess final : public NetworkAccess
{
public:
    bool isOnline() const override
    {
        // The backend (plugins, a bus connection) is loaded at the first
        // question.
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

    std::unique_ptr<WebFetch> makeFetch() override
    {
        if (!m_net)
            m_net = std::make_unique<QNetworkAccessManager>();
        return std::make_unique<QtWebFetch>(*m_net);
    }

private:
    mutable bool m_asked = false;
    mutable bool m_hasBackend = false;
    std::unique_ptr<QNetworkAccessManager> m_net;
};

} // namespace

std::unique_ptr<NetworkAccess> MakeQtNetworkAccess()
{
    return std::make_unique<QtNetworkAccess>();
}
