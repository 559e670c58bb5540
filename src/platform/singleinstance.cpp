#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <QFile>
#include <QRegularExpression>

#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {
constexpr int ConnectTimeoutMs = 1000;
const QByteArray Request = "activate\n";

#ifdef Q_OS_UNIX
// The user at the other end of a connected local socket, as the kernel saw
// it when the socket was connected or listened on; nothing when it will not say.
std::optional<uid_t> PeerUid(qintptr descriptor)
{
    const int fd = int(descriptor);
    if (fd < 0)
        return std::nullopt;
#ifdef SO_PEERCRED
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof(cred))
        return std::nullopt;
    return cred.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) != 0)
        return std::nullopt;
    return uid;
#endif
}
#endif

// Both ways a connection is worth heeding only when the other end runs as
// this same user: anyone else may have got there first to shut this
// program out, or may be trying to pull its window forward.
bool PeerIsOurs(qintptr descriptor)
{
#ifdef Q_OS_UNIX
    // The effective user: the one the kernel reports for the peer, and the
    // one that owns the files this process makes.
    const std::optional<uid_t> peer = PeerUid(descriptor);
    return peer && *peer == ::geteuid();
#else
    // Windows: the pipe is made with an access list for this user only
    // (UserAccessOption), and whoever has a pipe of that name is taken at
    // its word.
    Q_UNUSED(descriptor);
    return true;
#endif
}

#ifdef Q_OS_UNIX
// A real folder (not a link) of this user that no one else may enter. A
// missing one is made; one of this user's that is open to others is closed
// when tighten is set, and refused otherwise.
bool PrivateFolder(const QString &path, bool tighten)
{
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    return tighten && ::chmod(native.constData(), 0700) == 0;
}

// The folder the socket goes in. The session's runtime folder when it is
// set and private. Otherwise not the temporary folder's runtime-<user> (Qt's
// choice, which any local user can make first, turning this start away
// from the guard), but a folder in the user's own cache folder, one per
// machine, since a home folder may be shared between machines. Empty when
// neither can be had.
QString RuntimeFolder()
{
    const QString session = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(session) && PrivateFolder(session, false))
        return session;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    // Whoever may replace what is in the cache folder may replace ours too.
    struct stat parent
    {
    };
    if (::stat(QFile::encodeName(cache).constData(), &parent) != 0 ||
        (parent.st_uid != ::geteuid() && parent.st_uid != 0) || (parent.st_mode & 022) != 0)
        return {};
    QString host = QSysInfo::machineHostName().left(32);
    host.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    const QString folder = cache + QStringLiteral("/quellmor-") + (host.isEmpty() ? QStringLiteral("host") : host);
    return PrivateFolder(folder, true) ? folder : QString();
}
#endif

QString SocketName(const QString &key)
{
#ifdef Q_OS_UNIX
    if (key.isEmpty() || QDir::isAbsolutePath(key))
        return key;
    // Without a private folder there is nowhere safe, and the start runs
    // unguarded.
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + key;
#else
    return key;
#endif
}
} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_name(SocketName(key))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultKey()
{
#ifdef Q_OS_UNIX
    // The folder is the user's own: no other user can put a socket of
    // theirs under this name.
    return SocketName(QStringLiteral("quellmor-instance"));
#else
    // Per user: the home folder tells users apart.
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("quellmor-") +
           QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12));
#endif
}

bool SingleInstance::claim()
{
    if (m_name.isEmpty()) {
        qWarning("quellmor: no private folder for the instance socket; running without one");
        return true;
    }
    // Ask first, so that the socket of an instance that is running is never
    // taken from it.
    Answer answer = askRunningInstance();
    if (answer == Answer::Nobody) {
        // At most a socket left behind by an instance that crashed.
        removeStaleSocket();
        if (listen())
            return true;
        // Another start may have taken the name in between.
        answer = askRunningInstance();
    }
    switch (answer) {
    case Answer::Asked:
        return false;
    case Answer::Foreign:
        qWarning("quellmor: the instance socket %s is held by another user; running without one", qPrintable(m_name));
        return true;
    case Answer::Nobody:
        break;
    }
    // A file that is not ours holds the name, or there is no socket to be
    // had here: running unguarded beats not starting at all.
    qWarning("quellmor: cannot listen for other starts at %s (%s); running without one", qPrintable(m_name),
             qPrintable(m_server->errorString()));
    return true;
}

SingleInstance::Answer SingleInstance::askRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return Answer::Nobody;
    if (!PeerIsOurs(socket.socketDescriptor())) {
        socket.abort();
        return Answer::Foreign;
    }
    socket.write(Request);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return Answer::Asked;
}

void SingleInstance::removeStaleSocket()
{
#ifdef Q_OS_UNIX
    // Only a socket of this user's is what a crashed instance leaves. Any
    // other file under the name stays where it is (listening then fails, and
    // this start runs unguarded).
    const QByteArray path = QFile::encodeName(m_name);
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        ::unlink(path.constData());
#else
    QLocalServer::removeServer(m_name);
#endif
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
#ifdef Q_OS_UNIX
        // No socket options: with them Qt binds elsewhere and renames the
        // socket into place, replacing whatever holds the name. The folder
        // keeps other users out already.
#else
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
#endif
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    }
    return m_server->listen(m_name);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsOurs(socket->socketDescriptor())) {
            qWarning("quellmor: ignored a request from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Any well-formed request means the same thing: come forward.
            if (socket->readAll().startsWith(Request.trimmed()))
                Q_EMIT activationRequested();
            socket->disconnectFromServer();
        });
    }
}
