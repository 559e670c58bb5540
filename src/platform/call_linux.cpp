/*
 * Three sources of the Linux call state, each a CallSource that emits changed() and answers
 * active() with nullopt while it cannot tell. The microphone is counted from libpulse on the GLib
 * main context. The camera comes from inotify on the video nodes plus a /proc scan of open files,
 * recounted at most once a second. The screen share comes from PipeWire's registry, whose loop is
 * iterated from a QSocketNotifier. LinuxCallState forwards any source's changed() to
 * notifyChanged() and merges the three answers, and all of it runs on the application's event loop
 * thread.
 */
#include "call_linux.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <pipewire/pipewire.h>
#include <pulse/glib-mainloop.h>
#include <pulse/pulseaudio.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Microphone ------------------------------------------------------------------

struct MicrophoneSource::Private
{
    MicrophoneSource *q = nullptr;
    pa_glib_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    // False until a count finishes without error; while false, active() answers nullopt.
    bool known = false;
    bool active = false;
    // One count at a time; a change heard meanwhile asks for one more.
    bool counting = false;
    bool again = false;
    // Indexes of sources that are monitors of a sink, gathered during the current count.
    QSet<uint32_t> monitors;
    // Uncorked recording streams from non-monitor sources, counted during the current count.
    int recording = 0;

    void connect();
    void drop();
    void count();
    void finish(bool known, bool active);
};

namespace {

// Called once per source with eol 0, then once with eol > 0 at the end, or with eol < 0 on error.
// The output list is asked for only after the end, because its filtering needs the complete set of
// monitors.
void OnSource(pa_context *, const pa_source_info *info, int eol, void *data)
{
    auto *d = static_cast<MicrophoneSource::Private *>(data);
    if (eol < 0) {
        d->finish(false, false);
        return;
    }
    if (eol > 0) {
        // Then the recording streams, knowing which sources are monitors.
        pa_operation *op = pa_context_get_source_output_info_list(
            d->context,
            [](pa_context *, const pa_source_output_info *out, int last, void *p) {
                auto *d = static_cast<MicrophoneSource::Private *>(p);
                if (last < 0) {
                    d->finish(false, false);
                    return;
                }
                if (last > 0) {
                    d->finish(true, d->recording > 0);
                    return;
                }
                // A corked stream is paused and does not count. For example, an uncorked output
                // from monitor source 5 plus an uncorked output from microphone source 2 give
                // recording 1, so the microphone is active.
                if (!out->corked && !d->monitors.contains(out->source))
                    ++d->recording;
            },
            d);
        // With no operation the request was not sent, and no callback will come. Finishing as
        // unknown clears counting, which would otherwise turn every later count into a request for
        // one more.
        if (op)
            pa_operation_unref(op);
        else
            d->finish(false, false);
        return;
    }
    // Only with eol 0 is info a real source.
    if (info->monitor_of_sink != PA_INVALID_INDEX)
        d->monitors.insert(info->index);
}

} // namespace

void MicrophoneSource::Private::count()
{
    if (counting) {
        again = true;
        return;
    }
    counting = true;
    // Cleared before each request, so a count never adds to the last one's numbers.
    monitors.clear();
    recording = 0;
    pa_operation *op = pa_context_get_source_info_list(context, OnSource, this);
    if (op)
        pa_operation_unref(op);
    else
        finish(false, false);
}

void MicrophoneSource::Private::finish(bool nowKnown, bool nowActive)
{
    counting = false;
    // A change heard during the count: the count is stale, count again.
    if (std::exchange(again, false) && nowKnown) {
        count();
        return;
    }
    // changed() is emitted only when known or active really differs from what was last reported.
    const bool changed = nowKnown != known || nowActive != active;
    known = nowKnown;
    active = nowActive;
    if (changed)
        Q_EMIT q->changed();
}

void MicrophoneSource::Private::connect()
{
    // If no context can be made, nothing retries, and the source stays unknown.
    context = pa_context_new(pa_glib_mainloop_get_api(loop), "quellmor");
    if (!context)
        return;
    pa_context_set_state_callback(
        context,
        [](pa_context *c, void *p) {
            auto *d = static_cast<Private *>(p);
            switch (pa_context_get_state(c)) {
            case PA_CONTEXT_READY:
                // Any source or source-output event starts a count. Events heard during a count
                // coalesce into one more count through count() and finish().
                pa_context_set_subscribe_callback(
                    c,
                    [](pa_context *, pa_subscription_event_type_t, uint32_t, void *p) {
                        static_cast<Private *>(p)->count();
                    },
                    p);
                if (pa_operation *op = pa_context_subscribe(
                        c, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_SOURCE),
                        nullptr, nullptr))
                    pa_operation_unref(op);
                // The first count, giving the state that existed before the subscription.
                d->count();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                // The server went away (a restart, the session's end): wait
                // for the next one.
                QTimer::singleShot(0, d->q, [d] {
                    // drop() clears the callbacks and the count flags. finish() then reports
                    // unknown, emitting only if the state was known. The new context waits for a
                    // server because of NOFAIL.
                    d->drop();
                    d->finish(false, false);
                    d->connect();
                });
                break;
            default:
                break;
            }
        },
        this);
    // NOFAIL: with no server yet, the context waits for one to appear.
    if (pa_context_connect(context, nullptr, pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL), nullptr) <
        0)
        drop();
}

void MicrophoneSource::Private::drop()
{
    if (!context)
        return;
    // The callbacks are cleared before the disconnect, so its own state change schedules no
    // reconnect.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_set_subscribe_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    context = nullptr;
    // Reset so that the first count on a new context is not taken for one still running.
    counting = false;
    again = false;
}

MicrophoneSource::MicrophoneSource(QObject *parent)
    : CallSource(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    // libpulse's GLib main loop needs Qt's event loop to be GLib's.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // With any other dispatcher the loop is never made, and active() answers nullopt for the
    // object's life.
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return;
    d->loop = pa_glib_mainloop_new(nullptr);
    if (d->loop)
        d->connect();
}

MicrophoneSource::~MicrophoneSource()
{
    // The context is dropped before the loop it runs on is freed.
    d->drop();
    if (d->loop)
        pa_glib_mainloop_free(d->loop);
}

std::optional<bool> MicrophoneSource::active() const
{
    return d->known ? std::optional<bool>(d->active) : std::nullopt;
}

// Camera ----------------------------------------------------------------------

namespace {

bool IsVideoNode(const QString &name)
{
    // For example "video0" or "video10"; an empty name never matches.
    return name.startsWith(QLatin1String("video"));
}

} // namespace

CameraSource::CameraSource(const QString &folder, QObject *parent)
    : CallSource(parent)
    , m_folder(QDir(folder).absolutePath())
{
    // Non-blocking, so the read loop in readEvents() ends when the queue is empty. Any failure
    // here leaves m_fd at -1, and active() answers nullopt.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    // The folder only for nodes that come and go (a camera plugged in or
    // out); the opens and closes of each video node on the node itself, so
    // that the many other files of /dev opened all the time wake nothing.
    m_folderWatch = inotify_add_watch(m_fd, QFile::encodeName(m_folder).constData(), IN_CREATE | IN_DELETE);
    if (m_folderWatch < 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // QDir::System is needed because device nodes are not regular files.
    for (const QString &name : QDir(m_folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (IsVideoNode(name))
            watchNode(name);
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CameraSource::readEvents);
    m_recountTimer.setSingleShot(true);
    connect(&m_recountTimer, &QTimer::timeout, this, &CameraSource::recount);
    // The scan comes before the first recount, so nodes opened earlier count in the initial state.
    scanAllProcesses();
    recount();
}

void CameraSource::watchNode(const QString &name)
{
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(m_folder + QLatin1Char('/') + name).constData(),
                                     IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    // A node whose watch fails is not heard, only seen through the folder's events.
    if (wd >= 0)
        m_nodes.insert(wd, name);
}

CameraSource::~CameraSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<bool> CameraSource::active() const
{
    return m_fd >= 0 ? std::optional<bool>(m_active) : std::nullopt;
}

void CameraSource::readEvents()
{
    // Aligned so the buffer can be read as inotify_event headers.
    alignas(inotify_event) char buffer[4096];
    bool video = false;
    for (;;) {
        // Reads until nothing is left, so one notifier activation drains every queued event.
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + i);
            // Each record is a header plus len bytes of padded name.
            i += ssize_t(sizeof(inotify_event) + event->len);
            if (event->wd == m_folderWatch) {
                // Only folder events carry a name; a node's own events are matched by watch
                // descriptor instead.
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (!IsVideoNode(name))
                    continue;
                video = true;
                // A deleted node's count is forgotten here; its watch is removed by the IN_IGNORED
                // that follows.
                if (event->mask & IN_CREATE)
                    watchNode(name);
                else
                    m_heardOpen.remove(name);
                continue;
            }
            const auto node = m_nodes.constFind(event->wd);
            if (node == m_nodes.cend())
                continue;
            video = true;
            // operator[] starts a node that has not been heard from at 0.
            int &open = m_heardOpen[*node];
            if (event->mask & IN_OPEN)
                ++open;
            else if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                open = std::max(0, open - 1);
            // The kernel removed the watch (the node is gone), so both maps forget it.
            if (event->mask & IN_IGNORED) {
                m_heardOpen.remove(*node);
                m_nodes.remove(event->wd);
            }
        }
    }
    // Only video events schedule a recount; other files in the folder wake nothing further.
    if (video)
        scheduleRecount();
}

namespace {

// Whether the process holds a video node of the folder open; nothing when
// its files cannot be looked at.
std::optional<bool> HoldsVideoNode(const QString &pid, const QString &prefix)
{
    QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
    // Another user's process usually cannot be read; nullopt then, so the caller does not count
    // it.
    if (!fds.isReadable())
        return std::nullopt;
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        // With prefix "/dev/video", a link to "/dev/video0" matches.
        if (fd.symLinkTarget().startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

void CameraSource::scanAllProcesses()
{
    // Who holds a video node open since before the nodes were watched, by
    // the processes' open files: once, at the start. Later opens and closes
    // are heard on the nodes themselves.
    const QString prefix = m_folder + QLatin1String("/video");
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        // Skips non-numeric entries such as "self", and this process itself.
        if (pid.isEmpty() || !pid.at(0).isDigit() || pid == self)
            continue;
        // Both nullopt and false leave the process out.
        if (HoldsVideoNode(pid, prefix) == true)
            m_earlyHolders.insert(pid);
    }
}

void CameraSource::scheduleRecount()
{
    // At most once a second, however fast a program opens and closes a
    // node: the state a second later is what counts.
    if (m_recountTimer.isActive())
        return;
    // For example, a recount 300 ms ago gives a 700 ms timer. One more than a second ago, or none
    // yet, gives 0.
    const qint64 since = m_lastRecount.isValid() ? m_lastRecount.elapsed() : RecountGapMs;
    m_recountTimer.start(int(std::max<qint64>(0, RecountGapMs - since)));
}

void CameraSource::recount()
{
    m_lastRecount.start();
    bool held = false;
    // Any node with more opens than closes heard means the camera is held.
    for (auto it = m_heardOpen.cbegin(); it != m_heardOpen.cend() && !held; ++it)
        held = it.value() > 0;
    // Those that held a node before it was watched are looked at alone,
    // until they let go of it.
    const QString prefix = m_folder + QLatin1String("/video");
    for (auto it = m_earlyHolders.begin(); it != m_earlyHolders.end();) {
        if (HoldsVideoNode(*it, prefix) == true) {
            held = true;
            ++it;
        } else {
            // A process that let go, ended, or can no longer be read is dropped for good. Nothing
            // adds holders after the start-up scan.
            it = m_earlyHolders.erase(it);
        }
    }
    // changed() is emitted only on a real change.
    if (held != m_active) {
        m_active = held;
        Q_EMIT changed();
    }
}

// Screen sharing -------------------------------------------------------------

struct ScreenShareSource::Private
{
    ScreenShareSource *q = nullptr;
    pw_loop *loop = nullptr;
    pw_context *context = nullptr;
    pw_core *core = nullptr;
    pw_registry *registry = nullptr;
    // The hooks live in Private, so they outlive the listeners that use them until
    // disconnectFromServer() removes them.
    spa_hook coreListener{};
    spa_hook registryListener{};
    QSet<uint32_t> streams; // video streams offered by programs
    bool connected = false;
};

namespace {

const pw_registry_events RegistryEvents = [] {
    pw_registry_events e{};
    e.version = PW_VERSION_REGISTRY_EVENTS;
    e.global = [](void *data, uint32_t id, uint32_t, const char *type, uint32_t, const spa_dict *props) {
        auto *d = static_cast<ScreenShareSource::Private *>(data);
        // Only nodes with properties can be told apart by media class.
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || !props)
            return;
        const char *mediaClass = spa_dict_lookup(props, PW_KEY_MEDIA_CLASS);
        if (mediaClass && std::strcmp(mediaClass, "Stream/Output/Video") == 0) {
            // changed() is emitted only when the set goes from empty to non-empty. A second stream
            // changes nothing that active() reports.
            const bool was = !d->streams.isEmpty();
            d->streams.insert(id);
            if (!was)
                Q_EMIT d->q->changed();
        }
    };
    e.global_remove = [](void *data, uint32_t id) {
        auto *d = static_cast<ScreenShareSource::Private *>(data);
        // remove() is true only for a tracked stream, and changed() is emitted when the last one
        // goes.
        if (d->streams.remove(id) && d->streams.isEmpty())
            Q_EMIT d->q->changed();
    };
    return e;
}();

const pw_core_events CoreEvents = [] {
    pw_core_events e{};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = [](void *data, uint32_t id, int, int res, const char *) {
        auto *d = static_cast<ScreenShareSource::Private *>(data);
        // -EPIPE on the core means the connection broke. Leaving for serverGone() is deferred so
        // nothing is torn down inside PipeWire's callback.
        if (id == PW_ID_CORE && res == -EPIPE)
            QTimer::singleShot(0, d->q, [q = d->q] { q->serverGone(); });
    };
    return e;
}();

// The result is $XDG_RUNTIME_DIR/$PIPEWIRE_REMOTE, defaulting to pipewire-0. Without
// XDG_RUNTIME_DIR it is empty, and the source stays unknown.
QString PipeWireSocket()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray remote = qgetenv("PIPEWIRE_REMOTE");
    if (runtime.isEmpty())
        return {};
    return QFile::decodeName(runtime) + QLatin1Char('/') +
           (remote.isEmpty() ? QStringLiteral("pipewire-0") : QFile::decodeName(remote));
}

} // namespace

ScreenShareSource::ScreenShareSource(QObject *parent)
    : CallSource(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
    const QString socket = PipeWireSocket();
    if (socket.isEmpty())
        return;
    // The server's socket appearing or going is heard from its folder;
    // PipeWire's client library is set up only once there is a server.
    m_watcher = new QFileSystemWatcher(QStringList{QFileInfo(socket).absolutePath()}, this);
    // Any change in the runtime folder counts as a fresh start for the retries.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this, socket] {
        if (!d->connected && QFileInfo::exists(socket)) {
            m_tries = 0;
            connectToServer();
        }
    });
    if (QFileInfo::exists(socket))
        connectToServer();
}

bool ScreenShareSource::setUp()
{
    // Returns true at once once a context exists, so connectToServer() can call it every time.
    if (d->context)
        return true;
    pw_init(nullptr, nullptr);
    d->loop = pw_loop_new(nullptr);
    if (!d->loop)
        return false;
    m_notifier = new QSocketNotifier(pw_loop_get_fd(d->loop), QSocketNotifier::Read, this);
    // A zero timeout, so iterating never blocks Qt's event loop.
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { pw_loop_iterate(d->loop, 0); });
    pw_loop_enter(d->loop);
    d->context = pw_context_new(d->loop, pw_properties_new(PW_KEY_CONFIG_NAME, "client.conf", nullptr), 0);
    return d->context != nullptr;
}

ScreenShareSource::~ScreenShareSource()
{
    // The connection goes before the context, and the loop is left before it is destroyed.
    disconnectFromServer();
    if (d->context)
        pw_context_destroy(d->context);
    if (d->loop) {
        pw_loop_leave(d->loop);
        pw_loop_destroy(d->loop);
    }
}

void ScreenShareSource::connectToServer()
{
    if (d->connected || !setUp())
        return;
    d->core = pw_context_connect(d->context, nullptr, 0);
    if (!d->core) {
        // The socket is made a moment before the server listens on it: a
        // few more tries, then the folder's next change.
        if (m_tries < 10 && QFileInfo::exists(PipeWireSocket())) {
            ++m_tries;
            QTimer::singleShot(300, this, &ScreenShareSource::connectToServer);
        }
        return;
    }
    m_tries = 0;
    d->connected = true;
    pw_core_add_listener(d->core, &d->coreListener, &CoreEvents, d.get());
    d->registry = pw_core_get_registry(d->core, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(d->registry, &d->registryListener, &RegistryEvents, d.get());
    // active() goes from nullopt to false here. The registry listener then reports the streams
    // that already exist.
    Q_EMIT changed();
}

void ScreenShareSource::disconnectFromServer()
{
    if (!d->connected)
        return;
    // The hooks are removed before the registry proxy and core are freed, so no callback reaches
    // Private afterwards.
    spa_hook_remove(&d->registryListener);
    spa_hook_remove(&d->coreListener);
    pw_proxy_destroy(reinterpret_cast<pw_proxy *>(d->registry));
    pw_core_disconnect(d->core);
    d->registry = nullptr;
    d->core = nullptr;
    d->connected = false;
    // Cleared, so a new connection rebuilds the set from the registry's globals.
    d->streams.clear();
}

void ScreenShareSource::serverGone()
{
    disconnectFromServer();
    // Emitted because active() is now nullopt. If the socket is gone, the folder watcher brings
    // the reconnect.
    Q_EMIT changed();
    if (QFileInfo::exists(PipeWireSocket()))
        connectToServer();
}

std::optional<bool> ScreenShareSource::active() const
{
    return d->connected ? std::optional<bool>(!d->streams.isEmpty()) : std::nullopt;
}

// Together --------------------------------------------------------------------

LinuxCallState::LinuxCallState(std::unique_ptr<CallSource> microphone, std::unique_ptr<CallSource> camera,
                               std::unique_ptr<CallSource> screen)
    : m_microphone(std::move(microphone))
    , m_camera(std::move(camera))
    , m_screen(std::move(screen))
{
    for (CallSource *source : {m_microphone.get(), m_camera.get(), m_screen.get()}) {
        // Null sources are skipped; current() treats them as unknown.
        if (source)
            connect(source, &CallSource::changed, this, [this] { notifyChanged(); });
    }
}

std::optional<CallReasons> LinuxCallState::current() const
{
    auto ask = [](const std::unique_ptr<CallSource> &source) { return source ? source->active() : std::nullopt; };
    const std::optional<bool> microphone = ask(m_microphone);
    const std::optional<bool> camera = ask(m_camera);
    const std::optional<bool> screen = ask(m_screen);
    // Unknown only when all three are unknown; otherwise an unknown source counts as false. For
    // example, nullopt, true and nullopt give {false, true, false}.
    if (!microphone && !camera && !screen)
        return std::nullopt;
    return CallReasons{microphone.value_or(false), camera.value_or(false), screen.value_or(false)};
}

std::unique_ptr<CallState> MakeLinuxCallState(const QString &cameraFolder)
{
    return std::make_unique<LinuxCallState>(std::make_unique<MicrophoneSource>(),
                                            std::make_unique<CameraSource>(cameraFolder),
                                            std::make_unique<ScreenShareSource>());
}
