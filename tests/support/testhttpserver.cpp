/*
 * Serves canned HTTP answers to tests from a local TCP server, some of them broken on purpose, and
 * records every request's path and query. setRoute stores a route and works out once the bytes
 * that go on the wire for it, gzip-compressing and then corrupting or cutting them as the mode
 * asks. onConnection wires each new socket to onReadable, which gathers the request head in socket
 * properties, logs it once and hands the path to answer. answer writes the status line and
 * headers, then sends the stored payload at once, in two parts, by halves or byte by byte, or
 * sends nothing.
 */
#include "testhttpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <array>

namespace {

quint32 Crc32(const QByteArray &data)
{
    // Built once, on first use: the lookup table of the reflected CRC-32 that gzip's trailer
    // needs.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Standard CRC-32: start with all bits set, fold in each byte through the table, then invert
    // the result.
    quint32 crc = 0xffffffffu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A gzip member (RFC 1952) holding data.
QByteArray GzipCompress(const QByteArray &data)
{
    // qCompress gives a 4-byte length, a 2-byte zlib header, the deflate
    // stream and a 4-byte Adler-32; gzip wants the same deflate stream
    // between its own header and trailer.
    const QByteArray zlib = qCompress(data, 9);
    // The fixed ten-byte gzip member header.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10);
    // Skips qCompress's 4-byte length and 2-byte zlib header and drops the 4-byte Adler-32: a
    // 50-byte zlib result gives 40 bytes of deflate data, from offset 6.
    gzip += zlib.mid(6, zlib.size() - 10);
    // The gzip trailer: CRC-32 of the uncompressed data, then its size, both little-endian.
    gzip += LittleEndian32(Crc32(data));
    gzip += LittleEndian32(quint32(data.size()));
    return gzip;
}

bool IsGzipMode(TestHttpServer::Mode mode)
{
    using Mode = TestHttpServer::Mode;
    return mode == Mode::Gzip || mode == Mode::GzipBadCheck || mode == Mode::GzipCut || mode == Mode::NotGzip ||
           mode == Mode::GzipBomb;
}

// Reason phrase for the status line; any status not listed gets "Status".
QByteArray Reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
}

bool TestHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void TestHttpServer::setRoute(const QString &path, const Route &route)
{
    // A later route for the same path replaces the earlier route and its payload.
    m_routes.insert(path, route);
    QByteArray payload;
    switch (route.mode) {
    case Mode::Gzip:
        payload = GzipCompress(route.body);
        break;
    case Mode::GzipBadCheck:
        payload = GzipCompress(route.body);
        // The byte eight from the end is the first byte of the CRC-32 trailer; a non-zero XOR
        // always changes it, so the data inflates fully but fails the check.
        payload[payload.size() - 8] = char(payload[payload.size() - 8] ^ 0x5a);
        break;
    case Mode::GzipCut:
        payload = GzipCompress(route.body);
        // Keeps three quarters, e.g. 100 bytes become 75; Content-Length is taken from this cut
        // size.
        payload.truncate(payload.size() * 3 / 4);
        break;
    case Mode::GzipBomb:
        payload = GzipCompress(route.body + QByteArray(BombPadding, ' '));
        break;
    // Every other mode, NotGzip included, sends the body unchanged.
    default:
        payload = route.body;
        break;
    }
    m_payloads.insert(path, payload);
}

void TestHttpServer::onConnection()
{
    // Drains every pending connection. Parenting to the server ties socket lifetime to it; a
    // disconnect deletes the socket sooner.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::onReadable(QTcpSocket *socket)
{
    // The whole request head is small and arrives before anything is sent
    // back; a request is answered once.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // Waits for the blank line that ends the head; the "answered" flag keeps later data on the
    // same socket from logging or answering again.
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // For "GET /a?b=1 HTTP/1.1" the target is "/a?b=1", the path "/a" and the query "b=1"; with no
    // '?' the query is empty.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // Routed and counted by the path; the query, as a server that reads it
    // would see it, is kept beside.
    const QString target = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    m_requests.append(path);
    m_queries.append(target.section(QLatin1Char('?'), 1));
    answer(socket, path);
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    // Unknown paths fall back to a 404 route; since they have no stored payload, the body "not
    // here" is sent as it is.
    const Route route = m_routes.value(path, Route{404, "not here", Mode::Answer, {}});
    if (route.mode == Mode::Silent)
        return;
    const QByteArray payload = m_payloads.value(path, route.body);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + Reason(route.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    if (IsGzipMode(route.mode))
        head += "Content-Encoding: gzip\r\n";
    // Without Content-Length the client can find the end of the body only from the close that
    // "Connection: close" promises.
    if (route.mode != Mode::AnswerNoLength)
        head += "Content-Length: " + QByteArray::number(payload.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);

    switch (route.mode) {
    case Mode::Answer:
    case Mode::AnswerNoLength:
        socket->write(payload);
        socket->disconnectFromHost();
        break;
    case Mode::Gzip:
    case Mode::GzipBadCheck:
    case Mode::GzipCut:
    case Mode::NotGzip:
    case Mode::GzipBomb: {
        // The end of the stream comes a moment later, as over a real network:
        // what inflates from the first part reaches the reader before the
        // stream is judged whole or broken.
        const qsizetype tail = qMin<qsizetype>(16, payload.size());
        socket->write(payload.left(payload.size() - tail));
        socket->flush();
        // The socket can be deleted after a client disconnect before the timer fires; the guard
        // and the socket as context both keep the delayed write from touching it.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(100, socket, [guard, rest = payload.right(tail)] {
            if (!guard)
                return;
            guard->write(rest);
            guard->disconnectFromHost();
        });
        break;
    }
    case Mode::Cut:
        // Content-Length announced the whole body, but only its first half goes out, e.g. 4 of 9
        // bytes.
        socket->write(route.body.left(route.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        break;
    case Mode::Trickle: {
        // The timer belongs to the socket and dies with it; the shared counter carries the
        // position between ticks. After the last byte the timer stops and the socket stays open.
        auto *timer = new QTimer(socket);
        QPointer<QTcpSocket> guard(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [guard, timer, sent, body = route.body] {
            if (!guard || *sent >= body.size()) {
                timer->stop();
                return;
            }
            guard->write(body.mid(*sent, 1));
            ++*sent;
        });
        timer->start(50);
        break;
    }
    case Mode::Silent:
        break;
    }
}
