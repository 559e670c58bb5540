#pragma once

#include "platform/useractivity.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QRect>

#include <functional>

struct _XDisplay;
struct xcb_connection_t;

// The idle time from the X server's screen saver extension, and the focused
// window's full-screen state from the window manager's hints
// (_NET_ACTIVE_WINDOW and its _NET_WM_STATE), or, for programs that size
// themselves instead of asking, from its size being its screen's. The
// user's return and the idle time reaching a length are told by alarms on
// the server's IDLETIME counter (the SYNC extension), which the server sends
// the moment input comes after a while without, and the moment the session
// has been idle that long: nothing is asked while the user works or is
// away. X11 only; the alarms only on Qt's own connection, whose events Qt
// reads.
class X11Activity final : public IdleMonitor, public FullScreenMonitor, public QAbstractNativeEventFilter
{
public:
    // Uses Qt's own connection when the application runs on X11; otherwise
    // (or with no application object) opens one to $DISPLAY, and answers
    // "cannot tell" when there is none.
    X11Activity();
    // display: an open connection, not owned (tests); null answers nothing.
    explicit X11Activity(_XDisplay *display);
    ~X11Activity() override;
    X11Activity(const X11Activity &) = delete;
    X11Activity &operator=(const X11Activity &) = delete;

    std::optional<qint64> idleSeconds() override;
    bool watchReturn(std::function<void()> back) override;
    bool watchIdle(qint64 seconds, std::function<void()> reached) override;
    std::optional<bool> focusedWindowFullScreen() override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether the X server's own screen saver is on (blanked); nothing
    // without the extension.
    std::optional<bool> screenSaverOn();

private:
    void init(_XDisplay *display);
    bool queryIdle(qint64 *idleMs, bool *saverOn);
    // Sets (or creates) an alarm on the IDLETIME counter with the test
    // (xcb_sync_testtype_t) at the value.
    bool setAlarm(unsigned long &alarm, int test, qint64 valueMs);
    QList<QRect> screenRects() const;

    _XDisplay *m_display = nullptr;
    // The display's own XCB connection, for the extensions.
    xcb_connection_t *m_connection = nullptr;
    bool m_ownsDisplay = false;
    bool m_hasScreenSaverExtension = false;
    // The SYNC extension's IDLETIME counter and the alarms on it: the
    // user's return, and the idle time reaching a length.
    int m_syncEventBase = -1;
    unsigned long m_idleCounter = 0;
    unsigned long m_alarm = 0;
    std::function<void()> m_back;
    unsigned long m_idleAlarm = 0;
    std::function<void()> m_reached;
    unsigned long m_atomSupported = 0;
    unsigned long m_atomActive = 0;
    unsigned long m_atomState = 0;
    unsigned long m_atomFullScreen = 0;
    unsigned long m_atomPid = 0;
    unsigned long m_atomType = 0;
    unsigned long m_atomTypeDesktop = 0;
    unsigned long m_atomTypeDock = 0;
};
