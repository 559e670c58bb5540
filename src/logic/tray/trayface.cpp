/*
 * Turns the state the program wakes with into the tray icon's look, and says how long that look
 * lasts by time alone. SecondsToNextFace reuses TrayFaceFor's ring, so both agree on when a step
 * is reached. A pause or a marked wait hides the ring.
 */
#include "trayface.h"

#include <algorithm>

namespace {

TrayFace::Mark MarkFor(WaitReason reason)
{
    switch (reason) {
    case WaitReason::FullScreen:
        return TrayFace::Mark::FullScreen;
    case WaitReason::DoNotDisturb:
        return TrayFace::Mark::DoNotDisturb;
    case WaitReason::InCall:
        return TrayFace::Mark::Call;
    case WaitReason::None:
    case WaitReason::Paused:
    case WaitReason::SettingsOpen:
    case WaitReason::Away:
        break;
    }
    return TrayFace::Mark::None;
}

bool Counting(const TrayState &s)
{
    return !s.paused && MarkFor(s.waiting) == TrayFace::Mark::None && s.intervalSeconds > 0 && s.secondsToNext >= 0;
}

// The seconds passed of the interval, within it.
qint64 Passed(const TrayState &s)
{
    return std::clamp<qint64>(s.intervalSeconds - s.secondsToNext, 0, s.intervalSeconds);
}

} // namespace

TrayFace TrayFaceFor(const TrayState &s)
{
    TrayFace face;
    face.darkPanel = s.darkPanel;
    face.greyed = s.paused;
    if (!s.paused)
        face.mark = MarkFor(s.waiting);
    if (Counting(s))
        face.ring = int(Passed(s) * TrayFace::RingSteps / s.intervalSeconds);
    return face;
}

qint64 SecondsToNextFace(const TrayState &s)
{
    if (!Counting(s))
        return -1;
    const int ring = TrayFaceFor(s).ring;
    if (ring >= TrayFace::RingSteps)
        return -1;
    // The first second of the interval at which the ring has one step more.
    const qint64 next = (qint64(ring + 1) * s.intervalSeconds + TrayFace::RingSteps - 1) / TrayFace::RingSteps;
    // Example with intervalSeconds 3600 and secondsToNext 3000: 600 seconds have passed, so ring
    // 2. The next step begins at (3*3600+11)/12 = 900 seconds, so the wait is 300. Any wait below
    // 60 is raised to 60.
    return std::max<qint64>(60, next - Passed(s));
}
