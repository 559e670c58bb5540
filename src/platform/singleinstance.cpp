#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QLocalServer>
#include <QLocalSocket>
#else
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {
constexpr int ConnectTimeoutMs = 1000;
// What a start writes once connected, and then hangs up. Earlier and later
// copies of the program speak the same.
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

bool IsAbstract(const QString &name)
{
#ifdef Q_OS_LINUX
    return name.startsWith(QLatin1Char('@'));
#else
    Q_UNUSED(name);
    return false;
#endif
}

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

#ifdef Q_OS_UNIX
// A request is read until its line ends, the other end hangs up, or this
// much has come; a start that connects and says nothing is let go after
// RequestTimeoutMs.
constexpr int MaxRequestBytes = 256;
constexpr int RequestTimeoutMs = 5000;

// The address of a socket path, or of an abstract name ("@name": a NUL,
// then the name, its length telling where it ends). Its length is in *length.
bool SocketAddress(const QString &path, sockaddr_un &addr, socklen_t *length)
{
    const bool abstract = IsAbstract(path);
    const QByteArray native = abstract ? path.mid(1).toUtf8().prepend('\0') : QFile::encodeName(path);
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (native.size() <= (abstract ? 1 : 0) || native.size() >= qsizetype(sizeof(addr.sun_path)))
        return false;
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? size_t(native.size()) : sizeof(addr.sun_path)));
    return true;
}

void CloseDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Waits until fd is ready for events, at most until the deadline.
bool WaitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(deadline.remainingTime()));
        if (r > 0)
            return (p.revents & events) != 0;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// Connects a non-blocking socket to path within the deadline: -1 when no
// one listens there (no file, a file that is no socket, a socket no one
// listens on) or no answer came in time.
int ConnectTo(const QString &path, const QDeadlineTimer &deadline)
{
    sockaddr_un addr;
    socklen_t addrLength = 0;
    if (!SocketAddress(path, addr, &addrLength))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), addrLength) == 0)
            return fd;
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t length = sizeof(error);
            if (WaitFor(fd, POLLOUT, deadline) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0)
                return fd;
            break;
        }
        // A listener whose queue is full: it may yet take this one.
        if (errno == EAGAIN && !deadline.hasExpired()) {
            ::usleep(10 * 1000);
            continue;
        }
        break;
    }
    ::close(fd);
    return -1;
}

// Writes all of bytes within the deadline; false when the other end would
// not take them.
bool WriteAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}
#endif
} // namespace

#ifdef Q_OS_UNIX
// One start of this user that connected: its request is read as it comes,
// and the connection ends once it is read, or when it is late.
class SingleInstance::Connection final : public QObject
{
public:
    Connection(int fd, SingleInstance *instance)
        : QObject(instance)
        , m_fd(fd)
        , m_instance(instance)
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Connection::read);
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, &Connection::end);
        m_timeout.start(RequestTimeoutMs);
    }
    ~Connection() override { CloseDescriptor(m_fd); }

private:
    void read()
    {
        bool closed = false;
        while (m_fd >= 0 && m_request.size() < MaxRequestBytes) {
            char buffer[MaxRequestBytes];
            const ssize_t n = ::recv(m_fd, buffer, size_t(MaxRequestBytes - m_request.size()), 0);
            if (n > 0) {
                m_request.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            closed = n == 0 || errno != EAGAIN;
            break;
        }
        if (!closed && !m_request.contains('\n') && m_request.size() < MaxRequestBytes)
            return; // more to come
        // Any well-formed request means the same thing: come forward.
        const bool activate = m_request.startsWith(Request.trimmed());
        end();
        if (activate)
            Q_EMIT m_instance->activationRequested();
    }

    void end()
    {
        m_timeout.stop();
        m_notifier.setEnabled(false);
        CloseDescriptor(m_fd);
        m_fd = -1;
        deleteLater();
    }

    int m_fd;
    SingleInstance *m_instance;
    QSocketNotifier m_notifier;
    QTimer m_timeout;
    QByteArray m_request;
};
#endif

SingleInstance::SingleInstance(QString key, QObject *parent)
    : SingleInstance(QStringList{std::move(key)}, parent)
{}

SingleInstance::SingleInstance(const QStringList &keys, QObject *parent)
    : QObject(parent)
{
    for (const QString &key : keys) {
        const QString name = IsAbstract(key) ? key : SocketName(key);
        if (!name.isEmpty())
            m_names << name;
    }
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    closeListener();
#endif
}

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

QString SingleInstance::AbstractKey()
{
#ifdef Q_OS_LINUX
    // One copy per user, as with the socket file. The home folder too: a
    // user has one, and a test that gives each session a home of its own
    // keeps its sessions apart.
    const QByteArray place = QFile::encodeName(QDir::homePath());
    return QStringLiteral("@quellmor-%1-%2")
        .arg(::geteuid())
        .arg(QString::fromLatin1(QCryptographicHash::hash(place, QCryptographicHash::Sha1).toHex().left(16)));
#else
    return {};
#endif
}

QStringList SingleInstance::DefaultKeys()
{
    QStringList keys{AbstractKey(), DefaultKey()};
    keys.removeAll(QString());
    return keys;
}

bool SingleInstance::claim()
{
    m_unguardedReason.clear();
    // Every name is asked first, so that the socket of an instance that is
    // running is never taken from it, whichever name it listens on.
    QList<Answer> answers;
    for (const QString &name : std::as_const(m_names)) {
        m_name = name;
        const Answer answer = askRunningInstance();
        if (answer == Answer::Asked)
            return false;
        answers << answer;
    }
    QStringList problems;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        m_name = m_names[i];
        if (answers[i] == Answer::Foreign) {
            problems << QStringLiteral("%1 is held by another user").arg(m_name);
            continue;
        }
        // At most a socket left behind by an instance that crashed.
        removeStaleSocket();
        if (listen())
            return true;
        // Another start may have taken the name in between.
        if (askRunningInstance() == Answer::Asked)
            return false;
        problems << QStringLiteral("cannot listen at %1 (%2)").arg(m_name, listenError());
    }
    // No name to be had: running unguarded beats not starting at all, and
    // the program tells the user.
    m_name.clear();
    m_unguardedReason = problems.isEmpty() ? QStringLiteral("no private folder for the instance socket")
                                           : problems.join(QStringLiteral("; "));
    qWarning("quellmor: %s; running without a guard against a second copy", qPrintable(m_unguardedReason));
    return true;
}

SingleInstance::Answer SingleInstance::askRunningInstance()
{
#ifdef Q_OS_UNIX
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    const int fd = ConnectTo(m_name, deadline);
    if (fd < 0)
        return Answer::Nobody;
    if (!PeerIsOurs(fd)) {
        ::close(fd);
        return Answer::Foreign;
    }
    WriteAll(fd, Request, QDeadlineTimer(ConnectTimeoutMs));
    ::close(fd);
    return Answer::Asked;
#else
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
#endif
}

void SingleInstance::removeStaleSocket()
{
#ifdef Q_OS_UNIX
    // Only a socket of this user's is what a crashed instance leaves. Any
    // other file under the name stays where it is (listening then fails, and
    // this start runs unguarded).
    if (IsAbstract(m_name))
        return; // the kernel frees an abstract name with its last socket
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

#ifdef Q_OS_UNIX
bool SingleInstance::listen()
{
    closeListener();
    sockaddr_un addr;
    socklen_t addrLength = 0;
    if (!SocketAddress(m_name, addr, &addrLength)) {
        m_listenError = QStringLiteral("the path is too long for a socket");
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Bound where the name is, never renamed into place: a file that holds
    // the name already makes this fail and stays as it is. The folder keeps
    // other users out.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), addrLength) != 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        CloseDescriptor(fd);
        return false;
    }
    struct stat info
    {
    };
    if (::listen(fd, 50) != 0 || ::fstat(fd, &info) != 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        if (!IsAbstract(m_name))
            ::unlink(addr.sun_path);
        return false;
    }
    // The socket's own inode is not the file's: the file is found by name.
    if (!IsAbstract(m_name) && ::lstat(addr.sun_path, &info) == 0) {
        m_socketDevice = info.st_dev;
        m_socketInode = info.st_ino;
    }
    m_listener = fd;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

QString SingleInstance::listenError() const
{
    return m_listenError;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: all taken; anything else: the next notification tries again
        }
        if (!PeerIsOurs(fd)) {
            qWarning("quellmor: ignored a request from another user");
            ::close(fd);
            continue;
        }
        new Connection(fd, this);
    }
}

void SingleInstance::closeListener()
{
    if (m_listener < 0)
        return;
    delete m_listenNotifier;
    m_listenNotifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    // The name goes with the instance, unless another file holds it by now.
    if (IsAbstract(m_name))
        return;
    const QByteArray path = QFile::encodeName(m_name);
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_dev == m_socketDevice &&
        info.st_ino == m_socketInode)
        ::unlink(path.constData());
}
#else
bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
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

QString SingleInstance::listenError() const
{
    return m_server ? m_server->errorString() : QString();
}
#endif
