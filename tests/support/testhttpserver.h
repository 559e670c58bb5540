#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 (free port) inside the test process,
// with answers that misbehave on purpose. Unknown paths get 404.
class TestHttpServer final : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Answer,         // status, headers and the whole body
        Silent,         // reads the request, never answers
        Trickle,        // announces the body, then sends a byte every 50 ms
        Cut,            // announces the body, sends half of it and hangs up
        AnswerNoLength, // the whole body, its end marked only by closing
        // Content-Encoding: gzip answers; Content-Length always fits what is
        // sent, so only the content itself is wrong.
        Gzip,         // the body, gzip-compressed
        GzipBadCheck, // all of the body inflates, but the stream's checksum is wrong
        GzipCut,      // the compressed body without its last quarter (Qt 6.4 sees no error)
        NotGzip,      // declared gzip, but the body is sent as it is
        GzipBomb,     // the body followed by BombPadding blanks, compressed to a few KiB
    };
    // Far past what Qt inflates, unless told less, before it calls an answer
    // a bomb (10 MiB).
    static constexpr qsizetype BombPadding = 24 * 1024 * 1024;
    struct Route
    {
        Route(int status = 200, QByteArray body = {}, Mode mode = Mode::Answer, QByteArray location = {})
            : status(status)
            , body(std::move(body))
            , mode(mode)
            , location(std::move(location))
        {}
        int status;
        QByteArray body;
        Mode mode;
        QByteArray location; // Location header, for redirects
    };

    TestHttpServer();
    bool listen();
    void close() { m_server.close(); }
    QString host() const; // "127.0.0.1:<port>"
    QString url(const QString &path) const { return QStringLiteral("http://") + host() + path; }

    void setRoute(const QString &path, const Route &route);
    // Paths requested so far, in order.
    const QStringList &requests() const { return m_requests; }
    int count(const QString &path) const { return int(m_requests.count(path)); }
    // The query of each request (after "?"; empty without one), in order.
    const QStringList &queries() const { return m_queries; }

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, QByteArray> m_payloads; // what goes on the wire, per path
    QStringList m_requests;
    QStringList m_queries;
};
