#pragma once

#include "platform/useractivity.h"

#include <functional>
#include <memory>
#include <optional>

// The watching monitors that WakingOnIdleAlarms puts in front of the
// desktop's.
struct IdleWatchers
{
    std::unique_ptr<IdleMonitor> idle;
    std::unique_ptr<SessionLockMonitor> lock;
};

// The desktop's answers about the user, with its alarms (the user's return,
// the idle time reaching a length, the lock coming or going, as the desktop
// tells them where it can) followed by `wake`: the program, asleep while
// nothing is due, decides the rests at once when the user leaves for a
// break or comes back. `keep` holds the watching monitors for as long as the
// answers are used. Without a desktop (null), none.
std::optional<UserActivity> WakingOnIdleAlarms(UserActivity *activity, IdleWatchers &keep, std::function<void()> wake);
