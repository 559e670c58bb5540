// The compositor's idle monitor, in the plug-in quellmor_wayland.

#include "idle_wayland.h"

#include "qwayland-ext-idle-notify-v1.h"
#include "qwayland-idle.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>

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

    bool listen(wl_seat *seat)
    {
        m_seat = seat;
        m_ext = std::make_unique<ExtNotifier>();
        if (!m_ext->isActive()) {
            m_ext.reset();
            m_kde = std::make_unique<KdeIdle>();
            if (!m_kde->isActive()) {
                m_kde.reset();
                return false;
            }
        }
        m_threshold = notification(
            ThresholdMs, [this] { m_idle.idled(); },
            [this] {
                m_idle.resumed();
                if (std::function<void()> back = std::exchange(m_back, {}))
                    QTimer::singleShot(0, qGuiApp, std::move(back));
            });
        return true;
    }

private:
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

    wl_seat *m_seat = nullptr;
    WaylandIdle m_idle;
    std::unique_ptr<ExtNotifier> m_ext;
    std::unique_ptr<KdeIdle> m_kde;
    std::unique_ptr<Notification> m_threshold;
    std::unique_ptr<Notification> m_break;
    std::function<void()> m_back;
    std::function<void()> m_reached;
};

} // namespace

std::unique_ptr<IdleMonitor> MakeCompositorIdle()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *seat = native ? static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat")) : nullptr;
    if (!seat)
        return nullptr;
    auto idle = std::make_unique<CompositorIdle>();
    if (!idle->listen(seat))
        return nullptr;
    return idle;
}

