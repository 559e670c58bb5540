#pragma once

// What the session tells about its user on Windows: how long since the last
// input, and whether the user is busy with something that must not be
// interrupted. Plain C++; compiled on Windows only.
namespace Win32 {

// Milliseconds since the last keyboard or mouse input in this session;
// false when the system does not answer.
bool IdleMilliseconds(unsigned long long *milliseconds);

// The shell's view of the user (SHQueryUserNotificationState).
enum class BusyState {
    Free,         // notifications may be shown
    Away,         // the screen saver runs, the session is locked or switched away
    Busy,         // a full-screen program other than Direct3D, or the system is busy
    FullScreen3D, // a full-screen Direct3D program (a game, a film)
    Presentation, // presentation mode is on
    QuietTime,    // the first hour after a new user's first sign-in
};
// False when the shell does not answer.
bool QueryBusyState(BusyState *state);

} // namespace Win32
