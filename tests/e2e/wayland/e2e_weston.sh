#!/usr/bin/env bash
# The program natively on a headless weston, a compositor that offers no
# seat (no keyboard, no pointer): there is no idle time to read there, and
# that is all. The compositor's idle monitor, as the program makes it, says
# "none" instead of failing; the program starts, its main window is on the
# screen (a top-level view in weston's scene graph, read through its debug
# protocol), and it runs on.
#   e2e_weston.sh <program folder> <wayland_idle_probe>
source "$(dirname "$0")/waylandsession.sh"
PROBE=${2:?wayland_idle_probe}

start_bus
make_program_copy
# --debug offers the scene graph to every client.
weston --backend=headless-backend.so --socket=wayland-weston --width=1280 --height=720 --idle-time=0 --debug \
  >"$WORK/weston.log" 2>&1 &
PIDS+=($!)
export WAYLAND_DISPLAY=wayland-weston
wait_until test -S "$WORK/run/wayland-weston" || fail "weston did not start: $(cat "$WORK/weston.log")"
weston-info >"$WORK/globals.txt" 2>&1 || fail "weston-info could not read the compositor: $(cat "$WORK/globals.txt")"
! grep -q "interface: 'wl_seat'" "$WORK/globals.txt" || fail "this weston offers a seat: the case is not tried"

# The idle monitor: an answer, not a crash.
status=0
QT_QPA_PLATFORM=wayland timeout 30 "$PROBE" >"$WORK/probe.log" 2>&1 || status=$?
((status == 1)) && grep -q '^none' "$WORK/probe.log" ||
  fail "the idle monitor without a seat ended with status $status: $(cat "$WORK/probe.log")"

# The program, its main window on the screen.
start_program
window_shown() {
  timeout 5 weston-debug scene-graph >"$WORK/scene.txt" 2>&1 &&
    grep -Eq "role xdg_toplevel, PID $PROGRAM_PID, .*top-level window 'Quellmor(电脑版)?'" "$WORK/scene.txt"
}
wait_until window_shown || fail "no main window on the screen: $(cat "$WORK/program.log" "$WORK/scene.txt")"
sleep 2
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended: $(cat "$WORK/program.log")"
# A normal start says nothing (no tray protocol that cannot work here).
! grep -qi "segmentation\|fatal\|QObject::connect" "$WORK/program.log" ||
  fail "the program complained: $(cat "$WORK/program.log")"
echo "1 passed, 0 failed"
