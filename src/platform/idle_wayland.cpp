#include "idle_wayland.h"

#include "platform/waylandsession.h"

#ifdef QUELLMOR_WAYLAND_IDLE

#include "qwayland-ext-idle-notify-v1.h"
#include "qwayland-idle.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>

namespace {

constexpr quint32 ThresholdMs = 10000;

class WaylandIdle final : public IdleMonitor
{
public:
    std::optional<qint64> idleSeconds() override
    {
        if (!m_idleSince.isValid())
            return 0;
        return (qint64(ThresholdMs) + m_idleSince.elapsed()) / 1000;
    }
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

class ExtNotification final : public QtWayland::ext_idle_notification_v1
{
public:
    ExtNotification(struct ::ext_idle_notification_v1 *object, WaylandIdle &idle)
        : QtWayland::ext_idle_notification_v1(object)
        , m_idle(idle)
    {}

protected:
    void ext_idle_notification_v1_idled() override { m_idle.idled(); }
    void ext_idle_notification_v1_resumed() override { m_idle.resumed(); }

private:
    WaylandIdle &m_idle;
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

class KdeTimeout final : public QtWayland::org_kde_kwin_idle_timeout
{
public:
    KdeTimeout(struct ::org_kde_kwin_idle_timeout *object, WaylandIdle &idle)
        : QtWayland::org_kde_kwin_idle_timeout(object)
        , m_idle(idle)
    {}

protected:
    void org_kde_kwin_idle_timeout_idle() override { m_idle.idled(); }
    void org_kde_kwin_idle_timeout_resumed() override { m_idle.resumed(); }

private:
    WaylandIdle &m_idle;
};

// The monitor with the protocol objects it listens to, for the program's life.
class CompositorIdle final : public IdleMonitor
{
public:
    std::optional<qint64> idleSeconds() override { return m_idle.idleSeconds(); }

    bool listen(wl_seat *seat)
    {
        m_ext = std::make_unique<ExtNotifier>();
        if (m_ext->isActive()) {
            m_extNotification =
                std::make_unique<ExtNotification>(m_ext->get_idle_notification(ThresholdMs, seat), m_idle);
            return true;
        }
        m_ext.reset();
        m_kde = std::make_unique<KdeIdle>();
        if (m_kde->isActive()) {
            m_kdeTimeout = std::make_unique<KdeTimeout>(m_kde->get_idle_timeout(seat, ThresholdMs), m_idle);
            return true;
        }
        m_kde.reset();
        return false;
    }

private:
    WaylandIdle m_idle;
    std::unique_ptr<ExtNotifier> m_ext;
    std::unique_ptr<ExtNotification> m_extNotification;
    std::unique_ptr<KdeIdle> m_kde;
    std::unique_ptr<KdeTimeout> m_kdeTimeout;
};

} // namespace

std::unique_ptr<IdleMonitor> MakeWaylandIdle()
{
    if (!OnWaylandPlatform())
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *seat = native ? static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat")) : nullptr;
    if (!seat)
        return nullptr;
    auto idle = std::make_unique<CompositorIdle>();
    if (!idle->listen(seat))
        return nullptr;
    return idle;
}

#else

// Built without Qt's Wayland client module (qt6-wayland-dev).
std::unique_ptr<IdleMonitor> MakeWaylandIdle()
{
    return nullptr;
}

#endif
