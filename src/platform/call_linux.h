#pragma once

#include "platform/callstate.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QSocketNotifier;
class QFileSystemWatcher;

// One source of the call state on Linux: whether it can tell, and what.
class CallSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<bool> active() const = 0;

Q_SIGNALS:
    void changed();
};

// A microphone in use: a recording stream on the sound server (PulseAudio,
// or PipeWire's PulseAudio service), whose source is not the monitor of an
// output (a visualiser or a recorder of the speakers records no one).
// libpulse runs on the GLib main context, which Qt's event loop drives on
// Linux: no thread, and the server's events arrive as they happen. A server
// that is not there (yet, or any more) is waited for without polling.
class MicrophoneSource final : public CallSource
{
    Q_OBJECT
public:
    explicit MicrophoneSource(QObject *parent = nullptr);
    ~MicrophoneSource() override;
    std::optional<bool> active() const override;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// A camera in use: a video device node in the folder (normally /dev) opened
// by some process. inotify reports each open and close of a video node (and
// the folder, nodes that come and go); the holders are then counted from
// /proc, and where another user's processes cannot be looked at, the opens
// and closes heard are counted.
class CameraSource final : public CallSource
{
    Q_OBJECT
public:
    explicit CameraSource(const QString &folder, QObject *parent = nullptr);
    ~CameraSource() override;
    std::optional<bool> active() const override;

private:
    void readEvents();
    void scanAllProcesses();
    void scheduleRecount();
    void recount();
    void watchNode(const QString &name);

    static constexpr int RecountGapMs = 1000;

    QString m_folder;
    int m_fd = -1;
    int m_folderWatch = -1;
    QHash<int, QString> m_nodes; // the watch of each video node, by its descriptor
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
    QHash<QString, int> m_heardOpen; // opens minus closes heard per node
    QSet<QString> m_earlyHolders;    // processes that held a node before it was watched
    QTimer m_recountTimer;
    QElapsedTimer m_lastRecount;
};

// The screen shared: a video stream that a program offers into PipeWire
// (the portal's screen casts on Wayland desktops are such streams). Seen in
// PipeWire's registry as it changes; the server's socket is watched for
// while there is none.
class ScreenShareSource final : public CallSource
{
    Q_OBJECT
public:
    explicit ScreenShareSource(QObject *parent = nullptr);
    ~ScreenShareSource() override;
    std::optional<bool> active() const override;
    // The server closed the connection: unknown until one is there again.
    void serverGone();

    struct Private;

private:
    bool setUp();
    void connectToServer();
    void disconnectFromServer();

    std::unique_ptr<Private> d;
    QSocketNotifier *m_notifier = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    int m_tries = 0;
};

// The three together.
class LinuxCallState final : public QObject, public CallState
{
    Q_OBJECT
public:
    LinuxCallState(std::unique_ptr<CallSource> microphone, std::unique_ptr<CallSource> camera,
                   std::unique_ptr<CallSource> screen);
    std::optional<CallReasons> current() const override;

private:
    std::unique_ptr<CallSource> m_microphone;
    std::unique_ptr<CallSource> m_camera;
    std::unique_ptr<CallSource> m_screen;
};

// The three sources together: what MakeSystemCallState makes on Linux,
// from the plug-in quellmor_calls (callplugin.h).
std::unique_ptr<CallState> MakeLinuxCallState(const QString &cameraFolder);
