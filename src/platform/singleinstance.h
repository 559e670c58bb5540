#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QSocketNotifier;

// One running copy per user. The first start listens on a local socket in a
// folder only its user can write to; a later start connects, makes sure the
// other end runs as the same user, asks it to come forward, and ends.
// Whatever holds the name and is not ours, this start runs all the same.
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
    ~SingleInstance() override;

    static QString DefaultKey();

    // False when another instance of this user answered, which has then been
    // asked to come forward: this start is to end. True otherwise: this
    // process is the running instance, or runs unguarded where the socket
    // cannot be had or is held by someone else.
    bool claim();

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

    QString m_name; // full socket path on Unix, pipe name on Windows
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
