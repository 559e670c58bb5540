/*
 * Checks that SingleInstance lets only the first holder of a key claim it. A later claim with the
 * same key fails and makes the first holder emit activationRequested. Different keys never
 * interfere with each other. On Unix, a socket file left behind without a listener does not block
 * a new claim.
 */
#include "platform/singleinstance.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <QDir>
#include <QFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class TestSingleInstance : public QObject
{
    Q_OBJECT
    static QString freshKey() { return QStringLiteral("qlm-test-") + QUuid::createUuid().toString(QUuid::Id128); }

private Q_SLOTS:
    void secondStartAsksTheFirst()
    {
        const QString key = freshKey();
        SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy activated(&first, &SingleInstance::activationRequested);

        SingleInstance second(key);
        QVERIFY(!second.claim());
        // The request arrives asynchronously, so the wait runs the event loop for up to 2000 ms.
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
    void staleSocketIsTakenOver()
    {
        // A socket file left by a crashed instance: bound once, never listened on.
        const QString key = freshKey();
        // The file is made at the temp-directory path named by the key, where this test expects
        // the instance's socket.
        const QString path = QDir::tempPath() + QLatin1Char('/') + key;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
        // Binding creates the socket file. After closing, the file stays behind but nothing
        // listens on it.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        ::close(fd);
        QVERIFY(QFile::exists(path));

        SingleInstance instance(key);
        QVERIFY(instance.claim());
        SingleInstance later(key);
        // A second claim still fails, so the taken-over socket is live.
        QVERIFY(!later.claim());
    }
#endif
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
