#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user. The first start listens on a local socket that
// only its user can reach; a later start connects, asks the first to come
// forward, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: the socket name; DefaultKey() gives the per-user name.
    explicit SingleInstance(QString key, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString DefaultKey();

    // False when another instance answered, which has then been asked to
    // come forward: this start is to end. True otherwise: this process is the
    // running instance (or, where no socket can be had, runs unguarded).
    bool claim();

Q_SIGNALS:
    // Another start asked this instance to bring its main window forward.
    void activationRequested();

private:
    bool listen();
    bool askRunningInstance();
    void onNewConnection();

    QString m_key;
    QLocalServer *m_server = nullptr;
};
