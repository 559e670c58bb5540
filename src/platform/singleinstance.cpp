#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int ConnectTimeoutMs = 1000;
const QByteArray Request = "activate\n";
} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultKey()
{
    // Per user: the home folder tells users apart on every platform.
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("quellmor-") +
           QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12));
}

bool SingleInstance::claim()
{
    // Ask first: listening with restricted access would silently replace the
    // socket of an instance that is running.
    if (askRunningInstance())
        return false;
    // Nobody answers: at most a socket left behind by an instance that crashed.
    QLocalServer::removeServer(m_key);
    if (listen())
        return true;
    // Another start may have taken the name in between.
    if (askRunningInstance())
        return false;
    // No instance socket can be had here (an unwritable temporary folder):
    // running unguarded beats not starting at all.
    qWarning("quellmor: cannot listen for other starts (%s)", qPrintable(m_server->errorString()));
    return true;
}

bool SingleInstance::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(Request);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    return m_server->listen(m_key);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Any well-formed request means the same thing: come forward.
            if (socket->readAll().startsWith(Request.trimmed()))
                Q_EMIT activationRequested();
            socket->disconnectFromServer();
        });
    }
}
