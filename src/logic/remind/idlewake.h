#pragma once

#include "platform/useractivity.h"

#include <functional>
#include <memory>
#include <optional>

// The desktop's answers about the user, with its alarms (the user's return,
// and the idle time reaching a length, as the desktop tells them where it
// can) followed by `wake`: the program, asleep while nothing is due, decides
// the rests at once when the user leaves for a break or comes back. `keep`
// holds the watching idle monitor for as long as the answers are used.
// Without a desktop (null), none.
std::optional<UserActivity> WakingOnIdleAlarms(UserActivity *activity, std::unique_ptr<IdleMonitor> &keep,
                                               std::function<void()> wake);
