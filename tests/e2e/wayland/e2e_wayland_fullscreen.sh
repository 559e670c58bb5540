#!/usr/bin/env bash
# Another program's full screen on a wlroots desktop (headless sway), read as
# the program reads it from the compositor's window list: the window with
# the focus in full screen is "yes", windowed "no"; a full-screen window of
# the program's own is never another program's; with no window left, "no".
#   e2e_wayland_fullscreen.sh <program folder> <wayland_fullscreen_probe>
source "$(dirname "$0")/waylandsession.sh"
PROBE=${2:?wayland_fullscreen_probe}
OWN=example.quellmor.Quellmor
OTHER=example.other.Player

has_view() { swaymsg -t get_tree | grep -q "\"app_id\": \"$1\""; }

start_bus
start_sway
QT_QPA_PLATFORM=wayland "$PROBE" window "$OTHER" >"$WORK/other.log" 2>&1 &
other=$!
PIDS+=($other)
wait_until has_view "$OTHER" || fail "the other program's window did not open"
QT_QPA_PLATFORM=wayland "$PROBE" watch "$OWN" >"$WORK/watch.log" 2>&1 &
PIDS+=($!)
answer() { grep '^fullscreen ' "$WORK/watch.log" | tail -n1 | cut -d' ' -f2; }
expect() {
  local want=$1 what=$2 n=0
  until [[ "$(answer)" == "$want" ]]; do
    grep -q '^none' "$WORK/watch.log" && fail "the compositor offers no window list"
    sleep 0.1; n=$((n + 1))
    ((n < 50)) || fail "$what: the answer is '$(answer)', not '$want'"
  done
  echo "$what: $want"
}

expect no "another program's window, windowed, has the focus"
swaymsg -q "[app_id=\"$OTHER\"] fullscreen enable"
expect yes "the same window in full screen"

QT_QPA_PLATFORM=wayland "$PROBE" window "$OWN" >"$WORK/own.log" 2>&1 &
own=$!
PIDS+=($own)
wait_until has_view "$OWN" || fail "the program's own window did not open"
swaymsg -q "[app_id=\"$OWN\"] focus"
swaymsg -q "[app_id=\"$OWN\"] fullscreen enable"
expect no "a full-screen window of the program's own"

kill "$own"
swaymsg -q "[app_id=\"$OTHER\"] focus"
swaymsg -q "[app_id=\"$OTHER\"] fullscreen enable"
expect yes "the other program in full screen again"
swaymsg -q "[app_id=\"$OTHER\"] fullscreen disable"
expect no "the other program windowed again"
swaymsg -q "[app_id=\"$OTHER\"] fullscreen enable"
expect yes "and in full screen once more"
kill "$other"
expect no "no window left"
echo "1 passed, 0 failed"
