#pragma once

#include "platform/callstate.h"

#include <QtGlobal>

#include <functional>

#include <memory>
#include <optional>

// What the desktop can tell about the user, for reminders that do not
// interrupt. Each question has its own small interface; every answer is
// "nothing" when the desktop cannot tell, and the reminders then count as if
// the question had never been asked. No answer may block: a backend that
// needs a round trip to another process answers from what it last heard.

// Seconds since the last keyboard or mouse input of the session.
class IdleMonitor
{
public:
    virtual ~IdleMonitor() = default;
    virtual std::optional<qint64> idleSeconds() = 0;
    // Asked while the user is away (no input for a minute or more): a
    // monitor that hears of input itself calls back once, the moment
    // keyboard or mouse is used again, and answers true; the idle time then
    // need not be asked every second to see the user come back. One that
    // cannot answers false.
    virtual bool watchReturn(std::function<void()> back)
    {
        Q_UNUSED(back);
        return false;
    }
    // Asked while the user works, for the length of absence that counts as
    // a break: a monitor that hears of the idle time itself calls back once,
    // when the session has been idle `seconds` (soon after asking, if it
    // already has), and answers true; the idle time then need not be asked
    // once a minute to see the user leave. Arming again replaces the alarm
    // before; an empty `reached` takes it away. One that cannot answers
    // false, and the idle time is asked as before.
    virtual bool watchIdle(qint64 seconds, std::function<void()> reached)
    {
        Q_UNUSED(seconds);
        Q_UNUSED(reached);
        return false;
    }
};

// Whether the window that has the focus belongs to another program and fills
// its whole screen (slides, a film, a game).
class FullScreenMonitor
{
public:
    virtual ~FullScreenMonitor() = default;
    virtual std::optional<bool> focusedWindowFullScreen() = 0;
};

// Whether the desktop's do-not-disturb is on.
class DoNotDisturbMonitor
{
public:
    virtual ~DoNotDisturbMonitor() = default;
    virtual std::optional<bool> doNotDisturb() = 0;
};

// Whether the session is locked or its screen saver runs.
class SessionLockMonitor
{
public:
    virtual ~SessionLockMonitor() = default;
    virtual std::optional<bool> sessionLocked() = 0;
    // A monitor that hears the lock and the screen saver come and go calls
    // `changed` from the event loop each time its answer changes, for as
    // long as it lives, and answers true; the lock then need not be asked a
    // minute apart. One that cannot answers false.
    virtual bool watchChanges(std::function<void()> changed)
    {
        Q_UNUSED(changed);
        return false;
    }
};

// The four, as the reminder logic takes them, and whether the user is in a
// call: the call state is made when first asked for (only while the user
// wants rests to wait for calls), null when nothing can tell.
struct UserActivity
{
    IdleMonitor &idle;
    FullScreenMonitor &fullScreen;
    DoNotDisturbMonitor &doNotDisturb;
    SessionLockMonitor &lock;
    std::function<CallState *()> calls;
};

// Answers "cannot tell" to every question: where a desktop offers nothing.
class UnknownActivity final : public IdleMonitor,
                              public FullScreenMonitor,
                              public DoNotDisturbMonitor,
                              public SessionLockMonitor
{
public:
    std::optional<qint64> idleSeconds() override { return std::nullopt; }
    std::optional<bool> focusedWindowFullScreen() override { return std::nullopt; }
    std::optional<bool> doNotDisturb() override { return std::nullopt; }
    std::optional<bool> sessionLocked() override { return std::nullopt; }
    // Its answer never changes.
    bool watchChanges(std::function<void()>) override { return true; }
};

// The real answers of this desktop, chosen by the windowing system the
// application runs on (X11, Wayland, Windows); what a desktop lacks answers
// "cannot tell". Needs the application object; owns its backends.
class SystemActivity
{
public:
    virtual ~SystemActivity() = default;
    virtual UserActivity activity() = 0;
};
std::unique_ptr<SystemActivity> MakeSystemActivity();
