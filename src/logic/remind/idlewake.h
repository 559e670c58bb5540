#pragma once

#include "platform/useractivity.h"

#include <functional>
#include <memory>
#include <optional>

// The desktop's answers about the user, with the user's return (as the
// desktop tells it, where it can) followed by `wake`: the program, asleep
// while the user is away, decides the rests at once when they are back.
// `keep` holds the watching idle monitor for as long as the answers are
// used. Without a desktop (null), none.
std::optional<UserActivity> WakingOnReturn(UserActivity *activity, std::unique_ptr<IdleMonitor> &keep,
                                           std::function<void()> wake);
