/*
 * Serves canned HTTP answers on a local port for the feed tests. Each accepted socket collects its
 * request head in a dynamic property until the blank line arrives. The request path is then
 * recorded and looked up among the routes, and a path with no route gets 404 with the body "not
 * here". The route's mode decides how the body goes out: whole with or without Content-Length,
 * half and then closed, one byte every 50 ms, or not at all. host only gives a usable port after
 * listen has succeeded.
 */
#include "testhttpserver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Gives the reason phrase for the status line; any status not listed here gets the generic word
// "Status".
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
    // Port 0 lets the system pick a free port, which host reads back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void TestHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // Parented to the server, so sockets still open are deleted along with it; a socket that
        // disconnects deletes itself sooner.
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
    // A head still missing its blank line, or data arriving after the answer, is only stored.
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // For a request line "GET /a HTTP/1.1" the second word, "/a", is the path; a request line of a
    // single word records an empty path.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests.append(path);
    answer(socket, path);
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    const Route route = m_routes.value(path, Route{404, "not here", Mode::Answer, {}});
    if (route.mode == Mode::Silent)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + Reason(route.status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    if (route.mode != Mode::AnswerNoLength)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);

    switch (route.mode) {
    case Mode::Answer:
    case Mode::AnswerNoLength:
        socket->write(route.body);
        socket->disconnectFromHost();
        break;
    case Mode::Cut:
        // Sends half the body, the first 2048 bytes of a 4096-byte body, then closes, so
        // Content-Length promises more than ever arrives.
        socket->write(route.body.left(route.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        break;
    case Mode::Trickle: {
        auto *timer = new QTimer(socket);
        QPointer<QTcpSocket> guard(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // The guard stops the timer once the socket is gone. sent is shared between ticks, so each
        // tick writes the next single byte until the body is used up.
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
