#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QSocketNotifier;

// One running copy per user. The first start listens on
// a local socket; a later start connects, makes sure the other end runs as
// the same user, asks it to come forward, and ends. Several names can be
// given: each is asked, and the first free one is listened on. Only where
// none can be had (each held by another user, no socket at all) does this
// start run without a guard, and guarded() says so.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: the socket. On Unix an absolute path is used as it is and any
    // other name goes into the user's runtime folder (XDG_RUNTIME_DIR when it
    // is set and private, else a private folder in the user's cache folder,
    // never one under the temporary folder); on Windows it names a
    // pipe. DefaultKey() gives the per-user one, or an empty key where no
    // private folder can be had (then claim() runs unguarded).
    explicit SingleInstance(QString key, QObject *parent = nullptr);
    // Names in order of preference; empty ones are left out.
    explicit SingleInstance(const QStringList &keys, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultKey();
    // On Linux a name of the kernel's abstract socket namespace ("@..." as a
    // key): no folder, no file, no length limit of a path; made from the
    // user id and the home folder. Anyone may bind such a name, so the
    // other end's user is checked as for any name. Empty elsewhere.
    static QString AbstractKey();
    // What the program uses: AbstractKey(), then DefaultKey().
    static QStringList DefaultKeys();

    // False when another instance of this user answered, which has then been
    // asked to come forward: this start is to end. True otherwise: this
    // process is the running instance, or runs unguarded where the socket
    // cannot be had or is held by someone else.
    bool claim();
    // False after a claim() that found no name to listen on: this copy runs
    // without a guard, and unguardedReason() says why (in English, for the
    // log).
    bool guarded() const { return m_unguardedReason.isEmpty(); }
    QString unguardedReason() const { return m_unguardedReason; }

Q_SIGNALS:
    // Another start of this user asked this instance to bring its main
    // window forward.
    void activationRequested();

private:
    enum class Answer {
        Nobody,  // no one listens on the name
        Asked,   // an instance of this user listens, and was asked to come forward
        Foreign, // someone else listens on the name; told nothing
    };
    Answer askRunningInstance();
    void removeStaleSocket();
    bool listen();
    QString listenError() const;

    QStringList m_names; // full socket paths ("@..." abstract) on Unix, pipe names on Windows
    QString m_name;      // the one asked or listened on
    QString m_unguardedReason;
#ifdef Q_OS_WIN
    void onNewConnection();
    QLocalServer *m_server = nullptr;
#else
    // A plain stream socket with Qt Core's notifiers: Qt Network and the
    // libraries it brings would cost a program that waits in the tray
    // resident memory for this alone (bench/README.md).
    class Connection;
    void acceptConnections();
    void closeListener();
    int m_listener = -1;
    QSocketNotifier *m_listenNotifier = nullptr;
    QString m_listenError;
    // The socket file made by listen(), removed when this instance ends
    // unless something else has taken the name since.
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
#endif
};
