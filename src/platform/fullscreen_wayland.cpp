// The compositor's full-screen monitor, in the plug-in quellmor_wayland.

#include "fullscreen_wayland.h"

#include "qwayland-wlr-foreign-toplevel-management-unstable-v1.h"

#include <QGuiApplication>
#include <QTimer>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-protocol.h>

#include <cstring>
#include <vector>

namespace {

// The list is let go of this long after the last question.
constexpr int KeepListMs = 60 * 1000;

// One window of the desktop, as the compositor last told it whole (its
// "done" event closes each batch of news).
class Toplevel final : public QtWayland::zwlr_foreign_toplevel_handle_v1
{
public:
    explicit Toplevel(struct ::zwlr_foreign_toplevel_handle_v1 *object)
        : QtWayland::zwlr_foreign_toplevel_handle_v1(object)
    {}
    ~Toplevel() override { destroy(); }

    QString appId;
    bool activated = false;
    bool fullScreen = false;
    bool closed = false;
    bool told = false; // a first "done" came

protected:
    void zwlr_foreign_toplevel_handle_v1_app_id(const QString &id) override { m_appId = id; }
    void zwlr_foreign_toplevel_handle_v1_state(wl_array *states) override
    {
        m_activated = false;
        m_fullScreen = false;
        const size_t count = states ? states->size / sizeof(uint32_t) : 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t state = 0;
            std::memcpy(&state, static_cast<const char *>(states->data) + i * sizeof(uint32_t), sizeof state);
            if (state == state_activated)
                m_activated = true;
            else if (state == state_fullscreen)
                m_fullScreen = true;
        }
    }
    void zwlr_foreign_toplevel_handle_v1_done() override
    {
        appId = m_appId;
        activated = m_activated;
        fullScreen = m_fullScreen;
        told = true;
    }
    void zwlr_foreign_toplevel_handle_v1_closed() override { closed = true; }

private:
    QString m_appId;
    bool m_activated = false;
    bool m_fullScreen = false;
};

// The bound list of windows. The compositor tells every window right after
// the binding; a sync request sent behind it answers once all that is in,
// even when there is no window at all. After `stop`, the compositor ends the
// list with "finished" and sends nothing more.
class ToplevelList final : public QWaylandClientExtensionTemplate<ToplevelList>,
                           public QtWayland::zwlr_foreign_toplevel_manager_v1
{
public:
    ToplevelList()
        : QWaylandClientExtensionTemplate(3)
    {
        initialize();
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        auto *display = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
        if (isActive() && display) {
            m_sync = wl_display_sync(display);
            wl_callback_add_listener(m_sync, &SyncListener, this);
        }
    }
    ~ToplevelList() override
    {
        if (m_sync)
            wl_callback_destroy(m_sync);
    }

    std::vector<std::unique_ptr<Toplevel>> toplevels;
    bool heard = false; // the first list is all in
    bool finished = false;

    // The closed windows let go of.
    void sweep()
    {
        std::erase_if(toplevels, [](const std::unique_ptr<Toplevel> &t) { return t->closed; });
    }

protected:
    void zwlr_foreign_toplevel_manager_v1_toplevel(struct ::zwlr_foreign_toplevel_handle_v1 *handle) override
    {
        toplevels.push_back(std::make_unique<Toplevel>(handle));
    }
    void zwlr_foreign_toplevel_manager_v1_finished() override
    {
        finished = true;
        // The compositor has destroyed its side; the handles go with the
        // list, and then this side of it.
        toplevels.clear();
        if (struct ::zwlr_foreign_toplevel_manager_v1 *manager = object())
            wl_proxy_destroy(reinterpret_cast<wl_proxy *>(manager));
    }

private:
    static void synced(void *data, wl_callback *callback, uint32_t)
    {
        auto *list = static_cast<ToplevelList *>(data);
        wl_callback_destroy(callback);
        list->m_sync = nullptr;
        list->heard = true;
    }
    static constexpr wl_callback_listener SyncListener = {&ToplevelList::synced};

    wl_callback *m_sync = nullptr;
};

class WaylandFullScreen final : public FullScreenMonitor
{
public:
    explicit WaylandFullScreen(QString ownAppId)
        : m_ownAppId(std::move(ownAppId))
    {
        m_letGo.setSingleShot(true);
        m_letGo.setInterval(KeepListMs);
        QObject::connect(&m_letGo, &QTimer::timeout, [this] { letGo(); });
    }

    // Binds the list (it must tell the full-screen state: version 2 or
    // later); false where the compositor offers none. Let go of after a
    // minute unless asked meanwhile.
    bool bind()
    {
        m_list = std::make_unique<ToplevelList>();
        if (!m_list->isActive() || m_list->QtWayland::zwlr_foreign_toplevel_manager_v1::version() < 2) {
            m_list.reset();
            return false;
        }
        m_letGo.start();
        return true;
    }

    std::optional<bool> focusedWindowFullScreen() override
    {
        dropFinished();
        // A list the compositor ended of its own accord is bound again.
        if (m_list && m_list->finished)
            m_list.reset();
        if (!m_list && !bind())
            return std::nullopt;
        m_letGo.start();
        // The compositor's first news are on their way.
        if (!m_list->heard)
            return std::nullopt;
        m_list->sweep();
        for (const std::unique_ptr<Toplevel> &t : m_list->toplevels) {
            if (t->told && t->activated)
                return t->appId != m_ownAppId && t->fullScreen;
        }
        return false;
    }

private:
    void letGo()
    {
        if (m_list && !m_list->finished) {
            m_list->stop();
            m_stopping.push_back(std::move(m_list));
        }
        m_list.reset();
    }
    void dropFinished()
    {
        std::erase_if(m_stopping, [](const std::unique_ptr<ToplevelList> &l) { return l->finished; });
    }

    QString m_ownAppId;
    QTimer m_letGo;
    std::unique_ptr<ToplevelList> m_list;
    // Stopped lists, kept until the compositor has finished them.
    std::vector<std::unique_ptr<ToplevelList>> m_stopping;
};

} // namespace

std::unique_ptr<FullScreenMonitor> MakeCompositorFullScreen(const QString &ownAppId)
{
    auto monitor = std::make_unique<WaylandFullScreen>(ownAppId);
    if (!monitor->bind())
        return nullptr;
    return monitor;
}

