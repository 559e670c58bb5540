#include "idlewake.h"

namespace {

// The desktop's idle time as it is, and the user's return as it tells it,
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
        return m_inner.watchReturn([back = std::move(back), wake = m_wake] {
            back();
            wake();
        });
    }

private:
    IdleMonitor &m_inner;
    std::function<void()> m_wake;
};

} // namespace

std::optional<UserActivity> WakingOnReturn(UserActivity *activity, std::unique_ptr<IdleMonitor> &keep,
                                           std::function<void()> wake)
{
    if (!activity)
        return std::nullopt;
    keep = std::make_unique<IdleWake>(activity->idle, std::move(wake));
    return UserActivity{*keep, activity->fullScreen, activity->doNotDisturb, activity->lock, activity->calls};
}
