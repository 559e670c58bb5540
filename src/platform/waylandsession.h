#pragma once

// Whether the program runs on Wayland: natively (Qt's Wayland platform), or
// through XWayland (the X platform inside a Wayland session). Several things
// that work on an X desktop or on Windows mean nothing there: stacking
// another window above a full-screen one, raising a minimized window,
// placing a window by its position, showing one without the keyboard.
bool OnWaylandPlatform();
bool InWaylandSession();

// Whether the X window manager of this XWayland puts every window it manages
// on the screen the user works on, whatever place the window asks for, and
// cannot make one full screen on a screen of the program's choosing (no
// _NET_WM_FULLSCREEN_MONITORS: wlroots desktops such as sway). A window that
// must cover a given screen is then left unmanaged (override-redirect), at
// that screen's place. False on X desktops, natively on Wayland and on
// Windows.
bool WindowManagerIgnoresPlaces();

// What the program's own windows can do on this desktop to reach a user who
// works in another program.
struct WindowReach
{
    // A window behind others, or minimized, can be brought forward by the
    // program without taking the keyboard (X11, Windows). Wayland lets a
    // program neither raise nor restore its windows.
    bool comeForward = true;
    // A small window can stand in a corner above the others without the
    // keyboard (X11, Windows). On Wayland only a compositor's layer shell
    // places one so; this program draws none there, nor through XWayland,
    // whose window manager gives the keyboard to what it maps.
    bool cornerWindows = true;
};
WindowReach DesktopWindowReach();
