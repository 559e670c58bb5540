// The compositor's idle monitor, in the plug-in quellmor_wayland.

#include "idle_wayland.h"

#include "qwayland-ext-idle-notify-v1.h"
#include "qwayland-idle.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

constexpr quint32 ThresholdMs = 10000;

// The idle time as the compositor's ten-second notification tells it.
class WaylandIdle final
{
public:
    // Milliseconds without input, 0 below the threshold.
    qint64 idleMs() const { return m_idleSince.isValid() ? qint64(ThresholdMs) + m_idleSince.elapsed() : 0; }
    void idled() { m_idleSince.start(); }
    void resumed() { m_idleSince.invalidate(); }

private:
    QElapsedTimer m_idleSince; // since the compositor said "idle"
};

class ExtNotifier final : public QWaylandClientExtensionTemplate<ExtNotifier>, public QtWayland::ext_idle_notifier_v1
{
public:
    ExtNotifier()
        : QWaylandClientExtensionTemplate(1)
    {
        initialize();
    }
};

class KdeIdle final : public QWaylandClientExtensionTemplate<KdeIdle>, public QtWayland::org_kde_kwin_idle
{
public:
    KdeIdle()
        : QWaylandClientExtensionTemplate(1)
    {
        initialize();
    }
};

// A connection of the program's own to the compositor, for an X11 program on
// a Wayland desktop (XWayland), whose X server sees only the input of X
// windows: the seat and the idle protocol bound through it, its events read
// as the socket has them, what was asked sent before the event loop sleeps.
class OwnConnection
{
public:
    static std::unique_ptr<OwnConnection> Open()
    {
        wl_display *display = wl_display_connect(nullptr);
        if (!display)
            return nullptr;
        std::unique_ptr<OwnConnection> connection(new OwnConnection(display));
        if (!connection->bind())
            return nullptr;
        return connection;
    }
    ~OwnConnection()
    {
        if (m_ext)
            m_ext->destroy();
        if (m_kde)
            wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_kde->object()));
        m_ext.reset();
        m_kde.reset();
        if (m_seat)
            wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_seat));
        if (m_registry)
            wl_registry_destroy(m_registry);
        // Its flush before the loop sleeps goes with it.
        m_reader.reset();
        wl_display_flush(m_display);
        wl_display_disconnect(m_display);
    }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    wl_seat *seat() const { return m_seat; }
    QtWayland::ext_idle_notifier_v1 *ext() const { return m_ext.get(); }
    QtWayland::org_kde_kwin_idle *kde() const { return m_kde.get(); }

private:
    explicit OwnConnection(wl_display *display)
        : m_display(display)
    {}

    bool bind()
    {
        static const wl_registry_listener listener{&OwnConnection::global, &OwnConnection::globalRemoved};
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &listener, this);
        if (wl_display_roundtrip(m_display) < 0 || !m_seat || (!m_ext && !m_kde))
            return false;
        // Read as the socket has something; sent before the loop sleeps.
        m_reader = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
        QObject::connect(m_reader.get(), &QSocketNotifier::activated, m_reader.get(), [this] {
            if (wl_display_dispatch(m_display) < 0) {
                qWarning("quellmor: the connection to the compositor was lost: %s", std::strerror(errno));
                m_reader->setEnabled(false);
            }
        });
        if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance())
            QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, m_reader.get(), [this] {
                wl_display_dispatch_pending(m_display);
                wl_display_flush(m_display);
            });
        return true;
    }

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
    {
        auto *self = static_cast<OwnConnection *>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
            self->m_seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, "ext_idle_notifier_v1") == 0 && !self->m_ext)
            self->m_ext = std::make_unique<QtWayland::ext_idle_notifier_v1>(registry, int(name), 1);
        else if (std::strcmp(interface, "org_kde_kwin_idle") == 0 && !self->m_kde)
            self->m_kde = std::make_unique<QtWayland::org_kde_kwin_idle>(registry, int(name), 1);
        Q_UNUSED(version);
    }
    static void globalRemoved(void *, wl_registry *, uint32_t) {}

    wl_display *m_display;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    std::unique_ptr<QtWayland::ext_idle_notifier_v1> m_ext;
    std::unique_ptr<QtWayland::org_kde_kwin_idle> m_kde;
    std::unique_ptr<QSocketNotifier> m_reader;
};

// One notification of the compositor's: idled once the seat has had no
// input for its timeout (counted from its making or the last input,
// whichever came later), resumed at the input after that. Gone with it.
class Notification
{
public:
    using Told = std::function<void()>;
    virtual ~Notification() = default;
};

class ExtNotification final : public Notification, public QtWayland::ext_idle_notification_v1
{
public:
    ExtNotification(struct ::ext_idle_notification_v1 *object, Told idled, Told resumed)
        : QtWayland::ext_idle_notification_v1(object)
        , m_idled(std::move(idled))
        , m_resumed(std::move(resumed))
    {}
    ~ExtNotification() override { destroy(); }

protected:
    void ext_idle_notification_v1_idled() override { m_idled(); }
    void ext_idle_notification_v1_resumed() override { m_resumed(); }

private:
    Told m_idled;
    Told m_resumed;
};

class KdeTimeout final : public Notification, public QtWayland::org_kde_kwin_idle_timeout
{
public:
    KdeTimeout(struct ::org_kde_kwin_idle_timeout *object, Told idled, Told resumed)
        : QtWayland::org_kde_kwin_idle_timeout(object)
        , m_idled(std::move(idled))
        , m_resumed(std::move(resumed))
    {}
    ~KdeTimeout() override { release(); }

protected:
    void org_kde_kwin_idle_timeout_idle() override { m_idled(); }
    void org_kde_kwin_idle_timeout_resumed() override { m_resumed(); }

private:
    Told m_idled;
    Told m_resumed;
};

// The monitor with the protocol objects it listens to, for the program's
// life: a notification at ten seconds for the idle time and the user's
// return, and one at the length watched for, while one is.
class CompositorIdle final : public IdleMonitor
{
public:
    std::optional<qint64> idleSeconds() override { return m_idle.idleMs() / 1000; }

    bool watchReturn(std::function<void()> back) override
    {
        // Told by the ten seconds' notification, idle by now.
        if (m_idle.idleMs() == 0)
            return false;
        m_back = std::move(back);
        return true;
    }

    bool watchIdle(qint64 seconds, std::function<void()> reached) override
    {
        m_break.reset();
        m_reached = std::move(reached);
        if (m_reached)
            watchBreak(std::max<qint64>(seconds, 0) * 1000);
        return true;
    }

    // Through Qt's own connection (natively on Wayland).
    bool listen(wl_seat *seat)
    {
        m_qtExt = std::make_unique<ExtNotifier>();
        if (!m_qtExt->isActive()) {
            m_qtExt.reset();
            m_qtKde = std::make_unique<KdeIdle>();
            if (!m_qtKde->isActive()) {
                m_qtKde.reset();
                return false;
            }
        }
        return listen(seat, m_qtExt.get(), m_qtKde.get());
    }

    // Through a connection of the monitor's own.
    bool listen(std::unique_ptr<OwnConnection> connection)
    {
        m_connection = std::move(connection);
        return listen(m_connection->seat(), m_connection->ext(), m_connection->kde());
    }

private:
    bool listen(wl_seat *seat, QtWayland::ext_idle_notifier_v1 *ext, QtWayland::org_kde_kwin_idle *kde)
    {
        m_seat = seat;
        m_ext = ext;
        m_kde = kde;
        m_threshold = notification(
            ThresholdMs, [this] { m_idle.idled(); },
            [this] {
                m_idle.resumed();
                if (std::function<void()> back = std::exchange(m_back, {}))
                    QTimer::singleShot(0, qGuiApp, std::move(back));
            });
        return true;
    }

    std::unique_ptr<Notification> notification(quint32 timeoutMs, Notification::Told idled, Notification::Told resumed)
    {
        if (m_ext)
            return std::make_unique<ExtNotification>(m_ext->get_idle_notification(timeoutMs, m_seat),
                                                     std::move(idled), std::move(resumed));
        return std::make_unique<KdeTimeout>(m_kde->get_idle_timeout(m_seat, timeoutMs), std::move(idled),
                                            std::move(resumed));
    }

    // The compositor counts from the notification's making: the part of the
    // length already idle is taken off. Input after the making starts its
    // count again from that shorter timeout, so a ring short of the length
    // is a new watch for what is left.
    void watchBreak(qint64 lengthMs)
    {
        const qint64 left = std::clamp<qint64>(lengthMs - m_idle.idleMs(), 1, std::numeric_limits<quint32>::max());
        m_break = notification(quint32(left), [this, lengthMs] {
            // Dealt with from the event loop: the notification goes, which
            // must not happen in its own event.
            QTimer::singleShot(0, qGuiApp, [this, lengthMs] {
                if (!m_break)
                    return;
                if (m_idle.idleMs() + 1000 < lengthMs) {
                    watchBreak(lengthMs);
                    return;
                }
                m_break.reset();
                if (std::function<void()> reached = std::exchange(m_reached, {}))
                    reached();
            });
        }, [] {});
    }

    // The connection (when the monitor's own) and the protocol's objects
    // outlive the notifications made through them.
    std::unique_ptr<OwnConnection> m_connection;
    std::unique_ptr<ExtNotifier> m_qtExt;
    std::unique_ptr<KdeIdle> m_qtKde;
    wl_seat *m_seat = nullptr;
    QtWayland::ext_idle_notifier_v1 *m_ext = nullptr;
    QtWayland::org_kde_kwin_idle *m_kde = nullptr;
    WaylandIdle m_idle;
    std::unique_ptr<Notification> m_threshold;
    std::unique_ptr<Notification> m_break;
    std::function<void()> m_back;
    std::function<void()> m_reached;
};

// Whether the compositor offers a seat (a headless one may offer none), asked
// on a queue of its own so that Qt's queue sees nothing of it. Qt's answer to
// "wl_seat" reads its first seat without looking whether there is one.
bool OffersSeat(wl_display *display)
{
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    if (!queue || !wrapped) {
        if (wrapped)
            wl_proxy_wrapper_destroy(wrapped);
        if (queue)
            wl_event_queue_destroy(queue);
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
    wl_registry *registry = wl_display_get_registry(wrapped);
    bool seat = false;
    static const wl_registry_listener listener{
        [](void *data, wl_registry *, uint32_t, const char *interface, uint32_t) {
            if (std::strcmp(interface, wl_seat_interface.name) == 0)
                *static_cast<bool *>(data) = true;
        },
        [](void *, wl_registry *, uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &seat);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapped);
    wl_event_queue_destroy(queue);
    return answered && seat;
}

} // namespace

std::unique_ptr<IdleMonitor> MakeCompositorIdle()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *display = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display || !OffersSeat(display))
        return nullptr;
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    if (!seat)
        return nullptr;
    auto idle = std::make_unique<CompositorIdle>();
    if (!idle->listen(seat))
        return nullptr;
    return idle;
}

std::unique_ptr<IdleMonitor> MakeOwnConnectionIdle()
{
    std::unique_ptr<OwnConnection> connection = OwnConnection::Open();
    if (!connection)
        return nullptr;
    auto idle = std::make_unique<CompositorIdle>();
    if (!idle->listen(std::move(connection)))
        return nullptr;
    return idle;
}
