#pragma once

#include "platform/autostart.h"
#include "platform/callstate.h"
#include "platform/clockchanges.h"
#include "platform/connectivity.h"
#include "platform/openlink.h"
#include "platform/useractivity.h"

#include "platform/clock.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

#include <functional>
#include <utility>

// The system services in place of the real ones, for tests.

// Records what would have been opened.
class RecordingOpener final : public LinkOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// An entry that follows the real rules: written only when absent, and not
// at all when the test says it cannot be written (refuse) or removed
// (stuck).
class FakeAutostart final : public Autostart
{
public:
    bool registered = false;
    bool refuse = false;
    bool stuck = false;
    int registerCalls = 0;
    int unregisterCalls = 0;

    bool AutostartRegistered() override { return registered; }
    bool RegisterAutostart() override
    {
        ++registerCalls;
        registered = registered || !refuse;
        return registered;
    }
    bool UnregisterAutostart() override
    {
        ++unregisterCalls;
        registered = registered && stuck;
        return !stuck;
    }
};

// Connectivity that answers what the test says, and counts the questions.
class FixedConnectivity final : public Connectivity
{
public:
    explicit FixedConnectivity(bool online = true)
        : m_online(online)
    {}
    bool isOnline() const override
    {
        ++m_asked;
        return m_online;
    }
    void setOnline(bool online) { m_online = online; }
    int asked() const { return m_asked; }

private:
    bool m_online;
    mutable int m_asked = 0;
};

// Whether the user is in a call, as the test sets it; a change is told as
// the real backends tell theirs.
class FakeCallState final : public CallState
{
public:
    std::optional<CallReasons> state = CallReasons{};
    std::optional<CallReasons> current() const override { return state; }
    void set(std::optional<CallReasons> now)
    {
        state = now;
        notifyChanged();
    }
};

// The desktop's answers about the user as the test sets them, with a count
// of each question asked. The idle time can be made to grow with a clock,
// as a real one does while nobody touches keyboard or mouse.
class FakeActivity final : public IdleMonitor,
                           public FullScreenMonitor,
                           public DoNotDisturbMonitor,
                           public SessionLockMonitor
{
public:
    std::optional<qint64> idle = 0;
    std::optional<bool> fullScreen = false;
    std::optional<bool> dnd = false;
    std::optional<bool> locked = false;
    int idleAsked = 0;
    int fullScreenAsked = 0;
    int dndAsked = 0;
    int lockAsked = 0;
    // Tells of the user's return, as an X server's idle alarm does: the
    // handler is called by the first input after watchReturn.
    bool tellsReturn = false;
    // Tells when the idle time reaches a length, as an X server's idle alarm
    // does: idleAlarmAt() names the moment, and ringIdleAlarm() rings it once
    // the clock is there (the test's loop sees to that).
    bool tellsIdle = false;
    int idleAlarmsSet = 0;
    // Tells of the lock coming and going, as a desktop's bus signals do:
    // setLocked() calls the watch.
    bool tellsLock = false;

    FakeCallState calls;

    UserActivity activity()
    {
        return {*this, *this, *this, *this, [this] { return &calls; }};
    }

    // The idle time reads as the seconds since the last input at clock's time.
    void followClock(const Clock *clock) { m_clock = clock; }
    void input()
    {
        m_lastInput = m_clock ? m_clock->now() : QDateTime();
        idle = 0;
        if (std::function<void()> back = std::exchange(m_back, {}))
            back();
    }

    std::optional<qint64> idleSeconds() override
    {
        ++idleAsked;
        if (m_clock && m_lastInput.isValid() && idle)
            return m_lastInput.secsTo(m_clock->now());
        return idle;
    }
    bool watchReturn(std::function<void()> back) override
    {
        if (!tellsReturn)
            return false;
        m_back = std::move(back);
        return true;
    }
    bool watchIdle(qint64 seconds, std::function<void()> reached) override
    {
        if (!tellsIdle)
            return false;
        if (reached)
            ++idleAlarmsSet;
        m_idleAlarm = seconds;
        m_reached = std::move(reached);
        return true;
    }
    // The moment the idle alarm rings: its length after the last input
    // (already past when the session was idle that long as it was set);
    // none while none is set or the idle time does not follow the clock.
    std::optional<QDateTime> idleAlarmAt() const
    {
        if (!m_reached || !m_clock || !m_lastInput.isValid() || !idle)
            return std::nullopt;
        return m_lastInput.addSecs(m_idleAlarm);
    }
    // Rings the idle alarm when its moment has come; true when it rang.
    bool ringIdleAlarm()
    {
        const std::optional<QDateTime> at = idleAlarmAt();
        if (!at || m_clock->now() < *at)
            return false;
        std::exchange(m_reached, {})();
        return true;
    }
    std::optional<bool> focusedWindowFullScreen() override
    {
        ++fullScreenAsked;
        return fullScreen;
    }
    std::optional<bool> doNotDisturb() override
    {
        ++dndAsked;
        return dnd;
    }
    std::optional<bool> sessionLocked() override
    {
        ++lockAsked;
        return locked;
    }
    bool watchChanges(std::function<void()> changed) override
    {
        if (!tellsLock)
            return false;
        m_lockChanged = std::move(changed);
        return true;
    }
    void setLocked(std::optional<bool> now)
    {
        const bool changed = now != locked;
        locked = now;
        if (changed && m_lockChanged)
            m_lockChanged();
    }

private:
    const Clock *m_clock = nullptr;
    QDateTime m_lastInput;
    std::function<void()> m_back;
    qint64 m_idleAlarm = 0;
    std::function<void()> m_reached;
    std::function<void()> m_lockChanged;
};

// The system's word of a clock set or a resume, as the test gives it.
class FakeClockChanges final : public ClockChanges
{
public:
    bool tells = true;
    bool watch(std::function<void()> changed) override
    {
        m_changed = std::move(changed);
        return tells;
    }
    void tell()
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};
