#include "clockchanges.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// A timer on the wall clock for a moment far ahead (the year 2255), set to be
// cancelled when the clock is set: reading it then fails with ECANCELED, and
// it is set again. The kernel cancels it too when the machine resumes from a
// suspend, as the wall clock then moved against the monotonic count.
class TimerFdClockChanges final : public ClockChanges
{
public:
    ~TimerFdClockChanges() override
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool watch(std::function<void()> changed) override
    {
        m_changed = std::move(changed);
        if (m_fd < 0) {
            m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
            if (m_fd < 0)
                return false;
            if (!arm()) {
                ::close(m_fd);
                m_fd = -1;
                return false;
            }
            m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readable(); });
        }
        return true;
    }

    static constexpr std::int64_t FarAheadSeconds = 9'000'000'000;

private:
    bool arm()
    {
        itimerspec far{};
        far.it_value.tv_sec = time_t(FarAheadSeconds);
        return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) == 0;
    }

    void readable()
    {
        std::uint64_t expirations = 0;
        const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
        if (got < 0 && errno == EAGAIN)
            return;
        // Cancelled (the clock jumped), or (in 2255) expired: set again.
        const bool jumped = got < 0 && errno == ECANCELED;
        if (!arm()) {
            // Nothing more can be heard: stop listening to a descriptor that
            // would stay readable.
            m_notifier->setEnabled(false);
        }
        if (jumped && m_changed)
            m_changed();
    }

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_changed;
};

} // namespace

std::unique_ptr<ClockChanges> MakeSystemClockChanges()
{
    return std::make_unique<TimerFdClockChanges>();
}
