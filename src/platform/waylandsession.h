#pragma once

// Whether the program runs on Wayland: natively (Qt's Wayland platform), or
// through XWayland (the X platform inside a Wayland session). Several things
// that work on an X desktop or on Windows mean nothing there: stacking
// another window above a full-screen one, raising a minimized window,
// placing a window by its position, showing one without the keyboard.
bool OnWaylandPlatform();
bool InWaylandSession();
