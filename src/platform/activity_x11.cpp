#include "activity_x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <qpa/qplatformscreen.h>

#include <cstdlib>
#include <utility>
#include <unistd.h>

// After Qt: Xlib's macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/screensaver.h>
#include <xcb/sync.h>

namespace {

// An X error (a window that went away between two requests) must not end
// the program, as Xlib's default handler would: while a query runs, errors
// are only noted.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display *display)
        : m_display(display)
    {
        XSync(m_display, False);
        s_failed = false;
        m_previous = XSetErrorHandler(&ErrorTrap::note);
    }
    ~ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    bool failed() const { return s_failed; }

private:
    static int note(Display *, XErrorEvent *)
    {
        s_failed = true;
        return 0;
    }
    Display *m_display;
    XErrorHandler m_previous;
    static inline bool s_failed = false;
};

// The 32-bit items of a window property of the given type, at most max.
QList<unsigned long> Property(Display *display, Window window, Atom name, Atom type, long max = 64)
{
    QList<unsigned long> items;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, max, False, type, &actualType, &format, &count, &after, &data) !=
        Success)
        return items;
    if (data && format == 32 && actualType == type) {
        // Format 32 items are handed over as longs, whatever their width.
        const auto *values = reinterpret_cast<const unsigned long *>(data);
        items = QList<unsigned long>(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// A request that can fail (an alarm gone meanwhile), its error taken
// here rather than sent to whoever reads the connection's events.
bool Succeeded(xcb_connection_t *connection, xcb_void_cookie_t cookie)
{
    xcb_generic_error_t *error = xcb_request_check(connection, cookie);
    std::free(error);
    return error == nullptr;
}

Display *QtDisplay()
{
    if (!qGuiApp)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

X11Activity::X11Activity()
{
    Display *display = QtDisplay();
    if (!display) {
        // Not on Qt's X11 platform (offscreen, say) but an X server is there.
        display = XOpenDisplay(nullptr);
        m_ownsDisplay = display != nullptr;
    }
    init(display);
    // The alarm's events come on Qt's connection, to Qt's event filters.
    if (m_display && !m_ownsDisplay && m_display == QtDisplay()) {
        xcb_connection_t *connection = m_connection;
        const xcb_query_extension_reply_t *sync = xcb_get_extension_data(connection, &xcb_sync_id);
        if (sync && sync->present) {
            // The protocol's version first, as the extension asks.
            std::free(xcb_sync_initialize_reply(
                connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));
            if (xcb_sync_list_system_counters_reply_t *list = xcb_sync_list_system_counters_reply(
                    connection, xcb_sync_list_system_counters(connection), nullptr)) {
                // Walked by hand: each counter is 14 bytes and its name,
                // padded to four bytes, which XCB's own iterator does not
                // skip.
                constexpr size_t head = 14;
                const auto *entry = reinterpret_cast<const char *>(
                    xcb_sync_list_system_counters_counters_iterator(list).data);
                const char *end = reinterpret_cast<const char *>(list + 1) + 4 * size_t(list->length);
                for (uint32_t i = 0; i < list->counters_len; ++i) {
                    const auto *counter = reinterpret_cast<const xcb_sync_systemcounter_t *>(entry);
                    const char *name = entry + head;
                    if (name > end || counter->name_len > end - name)
                        break;
                    if (QByteArray(name, counter->name_len) == "IDLETIME")
                        m_idleCounter = counter->counter;
                    entry += (head + counter->name_len + 3) & ~size_t(3);
                }
                std::free(list);
            }
            m_syncEventBase = sync->first_event;
        }
        if (m_idleCounter)
            qGuiApp->installNativeEventFilter(this);
    }
}

X11Activity::X11Activity(Display *display)
{
    init(display);
}

void X11Activity::init(Display *display)
{
    m_display = display;
    if (!m_display)
        return;
    m_connection = XGetXCBConnection(m_display);
    const xcb_query_extension_reply_t *saver = xcb_get_extension_data(m_connection, &xcb_screensaver_id);
    m_hasScreenSaverExtension = saver && saver->present;
    m_atomSupported = XInternAtom(m_display, "_NET_SUPPORTED", False);
    m_atomActive = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    m_atomState = XInternAtom(m_display, "_NET_WM_STATE", False);
    m_atomFullScreen = XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False);
    m_atomPid = XInternAtom(m_display, "_NET_WM_PID", False);
    m_atomType = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    m_atomTypeDesktop = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    m_atomTypeDock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
}

X11Activity::~X11Activity()
{
    if (m_idleCounter && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    if (m_alarm && m_connection)
        Succeeded(m_connection, xcb_sync_destroy_alarm_checked(m_connection, m_alarm));
    if (m_idleAlarm && m_connection)
        Succeeded(m_connection, xcb_sync_destroy_alarm_checked(m_connection, m_idleAlarm));
    if (m_ownsDisplay && m_display)
        XCloseDisplay(m_display);
}

bool X11Activity::queryIdle(qint64 *idleMs, bool *saverOn)
{
    if (!m_display || !m_hasScreenSaverExtension)
        return false;
    xcb_screensaver_query_info_reply_t *info = xcb_screensaver_query_info_reply(
        m_connection, xcb_screensaver_query_info(m_connection, DefaultRootWindow(m_display)), nullptr);
    if (!info)
        return false;
    *idleMs = qint64(info->ms_since_user_input);
    *saverOn = info->state == XCB_SCREENSAVER_STATE_ON;
    std::free(info);
    return true;
}

bool X11Activity::setAlarm(unsigned long &alarm, int test, qint64 valueMs)
{
    if (!m_idleCounter)
        return false;
    // The attributes in the order of their bits in the mask, the same for a
    // new alarm and a change: the counter, an absolute value (high, low
    // word), the test, no delta (the alarm rings once, then rests until it
    // is set again), events on.
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE |
                          XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    const uint32_t attributes[] = {uint32_t(m_idleCounter),
                                   XCB_SYNC_VALUETYPE_ABSOLUTE,
                                   uint32_t(valueMs >> 32),
                                   uint32_t(valueMs & 0xffffffff),
                                   uint32_t(test),
                                   0,
                                   0,
                                   1};
    if (alarm)
        return Succeeded(m_connection, xcb_sync_change_alarm_checked(m_connection, alarm, mask, attributes));
    const xcb_sync_alarm_t created = xcb_generate_id(m_connection);
    if (!Succeeded(m_connection, xcb_sync_create_alarm_checked(m_connection, created, mask, attributes)))
        return false;
    alarm = created;
    return true;
}

bool X11Activity::watchReturn(std::function<void()> back)
{
    // Rings as the counter falls below a second, which input alone does (it
    // starts again from zero).
    if (!setAlarm(m_alarm, XCB_SYNC_TESTTYPE_NEGATIVE_TRANSITION, 1000))
        return false;
    m_back = std::move(back);
    return true;
}

bool X11Activity::watchIdle(qint64 seconds, std::function<void()> reached)
{
    if (!reached) {
        m_reached = {};
        if (m_idleAlarm)
            Succeeded(m_connection, xcb_sync_destroy_alarm_checked(m_connection, std::exchange(m_idleAlarm, 0)));
        return m_idleCounter != 0;
    }
    // Rings once the counter is at the length or past it, at once when it
    // already is as the alarm is set.
    if (seconds < 0 || !setAlarm(m_idleAlarm, XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON, seconds * 1000))
        return false;
    m_reached = std::move(reached);
    return true;
}

bool X11Activity::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_idleCounter || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_sync_alarm_notify_event_t *>(message);
    if ((event->response_type & 0x7f) != m_syncEventBase + XCB_SYNC_ALARM_NOTIFY)
        return false;
    std::function<void()> *told = nullptr;
    if (m_alarm && event->alarm == m_alarm)
        told = &m_back;
    else if (m_idleAlarm && event->alarm == m_idleAlarm)
        told = &m_reached;
    else
        return false;
    // The server also tells of an alarm's change and end (its state):
    // only a ring counts.
    if (event->state != XCB_SYNC_ALARMSTATE_ACTIVE && event->state != XCB_SYNC_ALARMSTATE_INACTIVE)
        return true;
    // Told from the event loop, after Qt's own handling of the event.
    if (std::function<void()> callback = std::exchange(*told, {}))
        QTimer::singleShot(0, qGuiApp, std::move(callback));
    return true;
}

std::optional<qint64> X11Activity::idleSeconds()
{
    qint64 ms = 0;
    bool saver = false;
    if (!queryIdle(&ms, &saver))
        return std::nullopt;
    return ms / 1000;
}

std::optional<bool> X11Activity::screenSaverOn()
{
    qint64 ms = 0;
    bool saver = false;
    if (!queryIdle(&ms, &saver))
        return std::nullopt;
    return saver;
}

QList<QRect> X11Activity::screenRects() const
{
    QList<QRect> rects;
    const Screen *root = DefaultScreenOfDisplay(m_display);
    rects << QRect(0, 0, WidthOfScreen(root), HeightOfScreen(root));
    if (qGuiApp) {
        // Each monitor in device pixels, as the window manager sizes windows.
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (const QPlatformScreen *native = screen->handle())
                rects << native->geometry();
        }
    }
    return rects;
}

std::optional<bool> X11Activity::focusedWindowFullScreen()
{
    if (!m_display)
        return std::nullopt;
    const Window root = DefaultRootWindow(m_display);
    ErrorTrap trap(m_display);

    // Without a window manager that keeps the active window, nobody can tell;
    // one that does may not have set it yet (no window so far).
    // No active X window: on an X desktop, nothing has the focus; on a
    // Wayland desktop (this X server is its XWayland), a Wayland window may
    // have it, which X cannot see.
    const std::optional<bool> noActive =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? std::optional<bool>(false) : std::nullopt;
    const QList<unsigned long> active = Property(m_display, root, m_atomActive, XA_WINDOW);
    if (active.isEmpty()) {
        if (Property(m_display, root, m_atomSupported, XA_ATOM, 4096).contains(m_atomActive))
            return noActive;
        return std::nullopt;
    }
    const Window window = active.first();
    if (window == None)
        return noActive;

    // The program's own windows (its chart is full screen) are not another
    // program's work; neither is the desktop or a panel.
    const QList<unsigned long> pid = Property(m_display, window, m_atomPid, XA_CARDINAL);
    if (!pid.isEmpty() && pid.first() == static_cast<unsigned long>(getpid()))
        return false;
    for (unsigned long type : Property(m_display, window, m_atomType, XA_ATOM)) {
        if (type == m_atomTypeDesktop || type == m_atomTypeDock)
            return false;
    }
    if (Property(m_display, window, m_atomState, XA_ATOM).contains(m_atomFullScreen))
        return !trap.failed();

    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes) || trap.failed())
        return trap.failed() ? std::optional<bool>(false) : std::nullopt;
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child) || trap.failed())
        return false;
    const QRect place(x, y, attributes.width, attributes.height);
    return screenRects().contains(place);
}
