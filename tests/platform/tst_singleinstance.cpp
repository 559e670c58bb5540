#include "platform/singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QScopeGuard>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

constexpr uid_t Nobody = 65534;

bool IsRoot()
{
    return ::geteuid() == 0;
}

sockaddr_un SocketAddress(const QString &path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    return addr;
}

// A socket file at path, bound once and never listened on: what a crashed
// process leaves behind.
bool LeaveSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_un addr = SocketAddress(path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return bound;
}

// Runs body in a child process as the user nobody; the child's exit code is
// what body returns (100: could not become nobody).
pid_t ForkAsNobody(const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(100);
        ::_exit(body());
    }
    return pid;
}

// Waits for the child while the event loop runs; its exit code, or -1.
int WaitForChild(pid_t pid)
{
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10000)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// Reads until the other end closes; the byte count, or -1 when it never does.
int ReadUntilClosed(int fd)
{
    int total = 0;
    char buffer[256];
    while (WaitReadable(fd, 5000)) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n <= 0)
            return total;
        total += int(n);
    }
    return -1;
}

// Whether the other end has hung up; what it sent meanwhile is read and
// dropped.
bool HungUp(int fd)
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n > 0)
            continue;
        return n == 0 || (errno != EAGAIN && errno != EINTR);
    }
}

// A folder the user nobody may make sockets in.
bool GiveToNobody(const QString &folder)
{
    return ::chown(QFile::encodeName(folder).constData(), Nobody, Nobody) == 0;
}

uid_t OwnerOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

mode_t ModeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(0);
}

// A folder the key's socket may go in: a real folder of this user's, closed
// to everyone else.
bool IsPrivate(const QString &folder)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

// Sets an environment variable (or unsets it, for a null value) for the
// life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace
#endif

class TestSingleInstance : public QObject
{
    Q_OBJECT
    static QString freshKey() { return QStringLiteral("qlm-test-") + QUuid::createUuid().toString(QUuid::Id128); }
    enum Holder { PlainFile, SocketOfNobody, NobodyListening };
#ifdef Q_OS_UNIX
    QTemporaryDir m_cache;
#endif

    // Two starts with the program's keys: the first is guarded and listens,
    // the second hands over to it.
    static void DefaultKeysMeet()
    {
        SingleInstance first(SingleInstance::DefaultKeys());
        QVERIFY(first.claim());
        QVERIFY2(first.guarded(), qPrintable(first.unguardedReason()));
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        SingleInstance second(SingleInstance::DefaultKeys());
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(2000));
    }

private Q_SLOTS:
    void secondStartAsksTheFirst()
    {
        const QString key = freshKey();
        SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(key);
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(2000));
        QCOMPARE(activated.count(), 1);
    }

    void differentKeysDoNotMeet()
    {
        SingleInstance a(freshKey());
        SingleInstance b(freshKey());
        QVERIFY(a.claim());
        QVERIFY(b.claim());
    }

#ifdef Q_OS_UNIX
    void initTestCase()
    {
        // The keys that are no paths go into the user's cache folder when
        // the session names no runtime folder: a temporary one here.
        QVERIFY(m_cache.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    void defaultKeyIsInAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtimeFolder"); // what XDG_RUNTIME_DIR is set to ("": unset)
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("othersFolder");
        QTest::addColumn<bool>("inRuntimeFolder"); // else in the cache folder
        QTest::newRow("no runtime folder set") << QString() << 0 << false << false;
        QTest::newRow("own folder") << QStringLiteral("own") << 0700 << false << true;
        QTest::newRow("own folder, open to all") << QStringLiteral("open") << 0777 << false << false;
        QTest::newRow("folder of another user") << QStringLiteral("others") << 0700 << true << false;
    }

    // Whatever XDG_RUNTIME_DIR says, the socket goes where no other user can
    // put a file of theirs first; a runtime folder that is not private is
    // left as it is.
    void defaultKeyIsInAPrivateFolder()
    {
        QFETCH(QString, runtimeFolder);
        QFETCH(int, mode);
        QFETCH(bool, othersFolder);
        QFETCH(bool, inRuntimeFolder);
        if (othersFolder && !IsRoot())
            QSKIP("making a folder of another user needs root");

        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString folder = runtimeFolder.isEmpty() ? QString() : base.filePath(runtimeFolder);
        if (!folder.isEmpty()) {
            QVERIFY(QDir().mkdir(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
            if (othersFolder)
                QVERIFY(GiveToNobody(folder));
        }
        QString key;
        {
            ScopedEnv runtime("XDG_RUNTIME_DIR", folder.isEmpty() ? QByteArray() : QFile::encodeName(folder));
            key = SingleInstance::DefaultKey();
        }

        QVERIFY(!key.isEmpty());
        QVERIFY(QDir::isAbsolutePath(key));
        const QString keyFolder = QFileInfo(key).path();
        QVERIFY2(IsPrivate(keyFolder), qPrintable(keyFolder));
        if (inRuntimeFolder)
            QCOMPARE(keyFolder, folder);
        else
            QVERIFY2(keyFolder.startsWith(m_cache.path() + QLatin1Char('/')), qPrintable(keyFolder));
        if (!folder.isEmpty())
            QCOMPARE(ModeOf(folder), mode_t(mode));
    }

    void noRuntimeFolderSet_data()
    {
        QTest::addColumn<int>("mode"); // of the temporary folder's runtime-<user>; 0: none there
        QTest::addColumn<bool>("othersFolder");
        QTest::newRow("nothing there") << 0 << false;
        QTest::newRow("made by another user") << 0700 << true;
        QTest::newRow("made by another user, open to all") << 01777 << true;
        QTest::newRow("own, open to all") << 0777 << false;
    }

    // Without XDG_RUNTIME_DIR, a runtime-<user> folder that another user made
    // in the temporary folder cannot switch the guard off: the socket is in
    // the user's own cache folder, two starts still find each other, and Qt
    // is not asked for its runtime folder (nor warns that none is set).
    void noRuntimeFolderSet()
    {
        QFETCH(int, mode);
        QFETCH(bool, othersFolder);
        if (othersFolder && !IsRoot())
            QSKIP("making a folder of another user needs root");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const passwd *user = ::getpwuid(::geteuid());
        QVERIFY(user);
        QStringList planted{temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name))};
        if (!qEnvironmentVariableIsEmpty("USER"))
            planted << temp.filePath(QStringLiteral("runtime-") + qEnvironmentVariable("USER"));
        planted.removeDuplicates();
        if (mode != 0) {
            for (const QString &folder : std::as_const(planted)) {
                QVERIFY(QDir().mkdir(folder));
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
                if (othersFolder)
                    QVERIFY(GiveToNobody(folder));
            }
        }
        ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
        ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("XDG_RUNTIME_DIR|runtime directory")));

        const QString key = SingleInstance::DefaultKey();
        QVERIFY(!key.isEmpty());
        QVERIFY2(key.startsWith(m_cache.path() + QLatin1Char('/')), qPrintable(key));
        QVERIFY(IsPrivate(QFileInfo(key).path()));

        SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        SingleInstance second(SingleInstance::DefaultKey());
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(2000));

        // What was planted is left as it was, and nothing was put in it.
        for (const QString &folder : std::as_const(planted)) {
            if (mode == 0) {
                QVERIFY(!QFileInfo::exists(folder));
                continue;
            }
            QCOMPARE(ModeOf(folder), mode_t(mode));
            QCOMPARE(OwnerOf(folder), othersFolder ? Nobody : ::geteuid());
            QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        }
    }

    void staleSocketIsTakenOver()
    {
        // A socket file left by a crashed instance: bound once, never listened on.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString key = dir.filePath(QStringLiteral("s"));
        QVERIFY(LeaveSocketFile(key));
        QVERIFY(QFile::exists(key));

        SingleInstance instance(key);
        QVERIFY(instance.claim());
        SingleInstance later(key);
        QVERIFY(!later.claim());
    }

    void fileNotOursIsLeftAlone_data()
    {
        QTest::addColumn<int>("holder");
        QTest::newRow("plain file") << int(PlainFile);
        QTest::newRow("socket left by another user") << int(SocketOfNobody);
        QTest::newRow("another user listening") << int(NobodyListening);
    }

    // Something that is not a socket of ours holds the name: the program
    // starts all the same, leaves the file as it is, and says nothing to
    // whoever listens there.
    void fileNotOursIsLeftAlone()
    {
        QFETCH(int, holder);
        if (holder != PlainFile && !IsRoot())
            QSKIP("acting as another user needs root");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString key = dir.filePath(QStringLiteral("s"));
        pid_t listener = -1;
        int ready[2] = {-1, -1};
        if (holder == PlainFile) {
            QFile file(key);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        } else {
            QVERIFY(GiveToNobody(dir.path()));
            QCOMPARE(::pipe(ready), 0);
            const bool listens = holder == NobodyListening;
            const sockaddr_un addr = SocketAddress(key);
            const pid_t child = ForkAsNobody([addr, listens, &ready] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0)
                    return 2;
                if (!listens) {
                    ::close(fd);
                    return 0;
                }
                if (::listen(fd, 4) != 0 || ::write(ready[1], "r", 1) != 1)
                    return 3;
                if (!WaitReadable(fd, 5000))
                    return 4; // never asked
                const int connection = ::accept(fd, nullptr, nullptr);
                // 0: a start looked, and told this listener nothing.
                return connection >= 0 && ReadUntilClosed(connection) == 0 ? 0 : 5;
            });
            QVERIFY(child > 0);
            if (listens) {
                QVERIFY(WaitReadable(ready[0], 5000));
                listener = child;
            } else {
                QCOMPARE(WaitForChild(child), 0);
            }
            ::close(ready[0]);
            ::close(ready[1]);
        }
        QVERIFY(QFileInfo::exists(key));
        const uid_t owner = OwnerOf(key);

        SingleInstance instance(key);
        QVERIFY(instance.claim());
        if (listener > 0)
            QCOMPARE(WaitForChild(listener), 0);
        QCOMPARE(OwnerOf(key), owner);
        if (holder == PlainFile) {
            QFile file(key);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
        // Nobody of this user holds the name: a later start runs as well.
        SingleInstance later(key);
        QVERIFY(later.claim());
    }

    // Copies of the program from before and after its own socket code
    // (Qt's local sockets) hand over to it and take its request.
    void handsOverWithQtLocalSockets()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString key = dir.filePath(QStringLiteral("s"));
        {
            QLocalServer other;
            QVERIFY(other.listen(key));
            QByteArray received;
            connect(&other, &QLocalServer::newConnection, &other, [&other, &received] {
                QLocalSocket *socket = other.nextPendingConnection();
                connect(socket, &QLocalSocket::readyRead, socket, [socket, &received] { received += socket->readAll(); });
            });
            SingleInstance start(key);
            QVERIFY(!start.claim());
            QTRY_COMPARE(received, QByteArray("activate\n"));
        }

        SingleInstance running(key);
        QVERIFY(running.claim());
        QSignalSpy activated(&running, &SingleInstance::activationRequested);
        QLocalSocket start;
        start.connectToServer(key);
        QVERIFY(start.waitForConnected(1000));
        start.write("activate\n");
        QVERIFY(start.waitForBytesWritten(1000));
        QVERIFY(activated.wait(2000));
        QTRY_COMPARE(start.state(), QLocalSocket::UnconnectedState); // the instance hung up
        QCOMPARE(activated.count(), 1);
    }

    void badRequestIsDropped_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("hangsUp"); // the other end ends its side after sending
        QTest::newRow("nothing, and waits") << QByteArray() << false;
        QTest::newRow("nothing, and hangs up") << QByteArray() << true;
        QTest::newRow("another request") << QByteArray("GET / HTTP/1.0\r\n\r\n") << true;
        QTest::newRow("no end of line, and waits") << QByteArray(4096, 'x') << false;
    }

    // Whatever connects and says nothing useful brings nothing forward, is
    // hung up on, and keeps no start of the user's from being answered.
    void badRequestIsDropped()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, hangsUp);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString key = dir.filePath(QStringLiteral("s"));
        SingleInstance running(key);
        QVERIFY(running.claim());
        QSignalSpy activated(&running, &SingleInstance::activationRequested);

        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const sockaddr_un addr = SocketAddress(key);
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)), 0);
        if (!sent.isEmpty())
            QCOMPARE(::send(fd, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL), ssize_t(sent.size()));
        if (hangsUp)
            ::shutdown(fd, SHUT_WR);

        SingleInstance second(key);
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(2000));
        QVERIFY(QTest::qWaitFor([fd] { return HungUp(fd); }, 8000));
        ::close(fd);
        QTest::qWait(50);
        QCOMPARE(activated.count(), 1);
    }

    // Neither a runtime folder nor a private cache folder, and a home whose
    // path is too long for a socket file: the guard holds all the same,
    // through a name of the kernel's own.
    void guardedWithoutAnyPrivateFolder()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString cache = base.filePath(QStringLiteral("open-cache"));
        QVERIFY(QDir().mkpath(cache));
        QCOMPARE(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
        const QString home = base.filePath(QStringLiteral("EXAMPLE.CORP.LOCAL.") + QString(64, QLatin1Char('h')) +
                                           QStringLiteral("/firstname.lastname"));
        QVERIFY(QDir().mkpath(home));
        ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
        ScopedEnv cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache));
        ScopedEnv homeFolder("HOME", QFile::encodeName(home));
        QVERIFY(SingleInstance::DefaultKey().isEmpty());
        QCOMPARE(SingleInstance::DefaultKeys().size(), 1);

        DefaultKeysMeet();
        if (QTest::currentTestFailed())
            return;
        // Another home is another user's session: kept apart.
        ScopedEnv otherHome("HOME", QFile::encodeName(base.path()));
        SingleInstance other(SingleInstance::DefaultKeys());
        QVERIFY(other.claim());
    }

    // Another user holding the kernel's name cannot switch the guard off:
    // the socket file in the user's private folder is used, and two starts
    // still meet. Where every name is held, the start runs and says so.
    void nameHeldByAnotherUser()
    {
        if (!IsRoot())
            QSKIP("acting as another user needs root");
        const QString abstract = SingleInstance::AbstractKey();
        QVERIFY(abstract.startsWith(QLatin1Char('@')));
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const QByteArray name = abstract.mid(1).toUtf8();
        const pid_t squatter = ForkAsNobody([&] {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path + 1, name.constData(), size_t(name.size()));
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), length) != 0 || ::listen(fd, 5) != 0)
                return 2;
            if (::write(ready[1], "r", 1) != 1)
                return 3;
            ::pause();
            return 0;
        });
        QVERIFY(squatter > 0);
        ::close(ready[1]);
        char byte = 0;
        const bool squatted = WaitReadable(ready[0], 5000) && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        const auto stop = qScopeGuard([squatter] {
            ::kill(squatter, SIGKILL);
            ::waitpid(squatter, nullptr, 0);
        });
        QVERIFY(squatted);

        DefaultKeysMeet();
        if (QTest::currentTestFailed())
            return;

        SingleInstance onlyThatName(abstract);
        QVERIFY(onlyThatName.claim());
        QVERIFY(!onlyThatName.guarded());
        QVERIFY2(onlyThatName.unguardedReason().contains(QStringLiteral("another user")),
                 qPrintable(onlyThatName.unguardedReason()));
    }

    // The running instance heeds only starts of its own user.
    void requestFromAnotherUserIsIgnored()
    {
        if (!IsRoot())
            QSKIP("acting as another user needs root");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(GiveToNobody(dir.path()));
        const QString key = dir.filePath(QStringLiteral("s"));
        SingleInstance running(key);
        QVERIFY(running.claim());
        QSignalSpy activated(&running, &SingleInstance::activationRequested);
        // Let the other user reach the socket at all, so that only the
        // instance's own check stands in the way.
        QCOMPARE(::chmod(QFile::encodeName(key).constData(), 0777), 0);

        const sockaddr_un addr = SocketAddress(key);
        const pid_t child = ForkAsNobody([addr] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) != 0)
                return 2;
            if (::write(fd, "activate\n", 9) != 9)
                return 3;
            // The instance has made up its mind once it hangs up.
            return ReadUntilClosed(fd) >= 0 ? 0 : 4;
        });
        QVERIFY(child > 0);
        QCOMPARE(WaitForChild(child), 0);
        QTest::qWait(50);
        QCOMPARE(activated.count(), 0);

        // A start of its own user is still answered.
        SingleInstance second(key);
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(2000));
        QCOMPARE(activated.count(), 1);
    }
#endif
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
