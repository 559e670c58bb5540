#include "httpfetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int MaxRedirects = 5;

} // namespace

HttpFetch::HttpFetch(QNetworkAccessManager &net, QObject *parent)
    : QObject(parent)
    , m_net(net)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { stop(FetchResult::TimedOut); });
}

HttpFetch::~HttpFetch()
{
    drop();
}

bool HttpFetch::IsWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void HttpFetch::start(const QUrl &url, const FetchLimits &limits, Done done)
{
    drop();
    ++m_generation;
    m_done = std::move(done);
    m_limits = limits;
    m_body.clear();
    m_received = 0;

    if (!IsWebScheme(url)) {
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
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::redirected, this, &HttpFetch::onRedirected);
    connect(m_reply, &QNetworkReply::finished, this, &HttpFetch::onFinished);
    m_deadline.start(limits.deadlineMs);
}

int HttpFetch::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

void HttpFetch::onMetaData()
{
    // A declared length past the limit needs no reading to be refused.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes && status() / 100 != 3)
        stop(FetchResult::TooLarge);
}

void HttpFetch::onReadyRead()
{
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > m_limits.maxBytes) {
        stop(FetchResult::TooLarge);
        return;
    }
    m_body.append(chunk);
}

void HttpFetch::onRedirected(const QUrl &url)
{
    // http to https would be safe, but to a file: or ftp: address is not;
    // keeping to one scheme keeps the rule simple to check.
    if (!IsWebScheme(url) || url.scheme().toLower() != m_scheme) {
        stop(FetchResult::Failed);
        return;
    }
    m_body.clear();
    m_received = 0;
    emit m_reply->redirectAllowed();
}

void HttpFetch::onFinished()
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

void HttpFetch::stop(FetchResult::Outcome outcome)
{
    FetchResult result;
    result.outcome = outcome;
    result.status = status();
    finish(std::move(result));
}

void HttpFetch::finish(FetchResult result)
{
    drop();
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(result); // may delete this object: nothing may follow
}

void HttpFetch::drop()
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
