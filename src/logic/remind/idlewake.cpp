#include "idlewake.h"

namespace {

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
    bool watchReturn(std::function<void()> back) override { return m_inner.watchReturn(thenWake(std::move(back))); }
    bool watchIdle(qint64 seconds, std::function<void()> reached) override
    {
        return m_inner.watchIdle(seconds, reached ? thenWake(std::move(reached)) : std::function<void()>());
    }

private:
    std::function<void()> thenWake(std::function<void()> told) const
    {
        return [told = std::move(told), wake = m_wake] {
            told();
            wake();
        };
    }

    IdleMonitor &m_inner;
    std::function<void()> m_wake;
};

} // namespace

std::optional<UserActivity> WakingOnIdleAlarms(UserActivity *activity, std::unique_ptr<IdleMonitor> &keep,
                                               std::function<void()> wake)
{
    if (!activity)
        return std::nullopt;
    keep = std::make_unique<IdleWake>(activity->idle, std::move(wake));
    return UserActivity{*keep, activity->fullScreen, activity->doNotDisturb, activity->lock, activity->calls};
}
