#pragma once

#include "logic/remind/reminddecision.h"

#include <QtGlobal>

// What the tray icon shows of the program's state, at a glance: greyed while
// the reminders are paused; a mark while a due reminder waits (for a
// full-screen window, do-not-disturb or a call); otherwise a ring round the
// icon that fills as the time to the next reminder passes, in RingSteps
// steps, so the icon changes a few times an interval, never more than once a
// minute. The panel's darkness picks colours that stand out on it.
struct TrayFace
{
    static constexpr int RingSteps = 12;

    enum class Mark { None, FullScreen, DoNotDisturb, Call };

    bool greyed = false;   // paused
    Mark mark = Mark::None; // why a due reminder waits
    int ring = -1;         // filled steps, 0 to RingSteps; -1: no ring (paused, waiting, no reminder counted)
    bool darkPanel = false;

    friend bool operator==(const TrayFace &, const TrayFace &) = default;
};

// What the program knows when it wakes.
struct TrayState
{
    bool paused = false;
    WaitReason waiting = WaitReason::None; // why a due reminder waits, None when none does
    qint64 intervalSeconds = 0;             // between reminders
    qint64 secondsToNext = -1;              // to the next reminder; below 0: none counted
    bool darkPanel = false;
};

TrayFace TrayFaceFor(const TrayState &state);

// Seconds from now until the face would change by the time passing alone
// (the ring's next step); -1 when only an event can change it.
qint64 SecondsToNextFace(const TrayState &state);
