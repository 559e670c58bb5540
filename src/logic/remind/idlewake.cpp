#include "idlewake.h"

namespace {

// What the desktop told, then a wake of the program.
std::function<void()> ThenWake(std::function<void()> told, std::function<void()> wake)
{
    return [told = std::move(told), wake = std::move(wake)] {
        if (told)
            told();
        wake();
    };
}

// The desktop's idle time as it is, and its alarms as it tells them, each
// followed by a wake of the program.
class IdleWake final : public IdleMonitor
{
public:
    IdleWake(IdleMonitor &inner, std::function<void()> wake)
        : m_inner(inner)
        , m_wake(std::move(wake))
    {}
    std::optional<qint64> idleSeconds() override { return m_inner.idleSeconds(); }
    bool watchReturn(std::function<void()> back) override
    {
        return m_inner.watchReturn(ThenWake(std::move(back), m_wake));
    }
    bool watchIdle(qint64 seconds, std::function<void()> reached) override
    {
        return m_inner.watchIdle(seconds, reached ? ThenWake(std::move(reached), m_wake) : std::function<void()>());
    }

private:
    IdleMonitor &m_inner;
    std::function<void()> m_wake;
};

// The lock as it is, and its changes as the desktop tells them, each
// followed by a wake of the program.
class LockWake final : public SessionLockMonitor
{
public:
    LockWake(SessionLockMonitor &inner, std::function<void()> wake)
        : m_inner(inner)
        , m_wake(std::move(wake))
    {}
    std::optional<bool> sessionLocked() override { return m_inner.sessionLocked(); }
    bool watchChanges(std::function<void()> changed) override
    {
        return m_inner.watchChanges(ThenWake(std::move(changed), m_wake));
    }

private:
    SessionLockMonitor &m_inner;
    std::function<void()> m_wake;
};

} // namespace

std::optional<UserActivity> WakingOnIdleAlarms(UserActivity *activity, IdleWatchers &keep, std::function<void()> wake)
{
    if (!activity)
        return std::nullopt;
    keep.idle = std::make_unique<IdleWake>(activity->idle, wake);
    keep.lock = std::make_unique<LockWake>(activity->lock, std::move(wake));
    return UserActivity{*keep.idle, activity->fullScreen, activity->doNotDisturb, *keep.lock, activity->calls};
}
