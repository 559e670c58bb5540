// The plug-in quellmor_wayland: the compositor's idle time and window list
// with Qt's Wayland client library, loaded only on a Wayland desktop.

#include "platform/fullscreen_wayland.h"
#include "platform/idle_wayland.h"
#include "platform/waylandplugin.h"

#include <QObject>

class WaylandMonitorPlugin final : public QObject, public WaylandMonitorFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WaylandMonitorFactory_iid)
    Q_INTERFACES(WaylandMonitorFactory)

public:
    IdleMonitor *createIdleMonitor() override { return MakeCompositorIdle().release(); }
    IdleMonitor *createOwnConnectionIdleMonitor() override { return MakeOwnConnectionIdle().release(); }
    FullScreenMonitor *createFullScreenMonitor(const QString &ownAppId) override
    {
        return MakeCompositorFullScreen(ownAppId).release();
    }
};

#include "waylandplugin.moc"
