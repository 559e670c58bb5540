#pragma once

#include <functional>
#include <memory>

// Tells when the wall clock jumped against the monotonic count: the clock set
// by hand or by the network's time service, or the machine back from a
// suspend. The program sleeps until its next moment on the monotonic count,
// which neither moves; told, it wakes at once and counts the time away as
// what it was. Without it the program must look at the clock a minute apart.
class ClockChanges
{
public:
    virtual ~ClockChanges() = default;
    // Calls `changed` from the event loop after each jump, for as long as
    // this lives (a later call replaces it); false when this system cannot
    // tell, and nothing will be called.
    virtual bool watch(std::function<void()> changed) = 0;
};

// This system's: on Linux a timer on the wall clock that the kernel cancels
// whenever the clock is set or the machine resumes (timerfd's
// TFD_TIMER_CANCEL_ON_SET); on Windows the system's broadcasts of a changed
// time and of the resume to a hidden top-level window. Needs the
// application's event loop.
std::unique_ptr<ClockChanges> MakeSystemClockChanges();
