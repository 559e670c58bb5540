#!/usr/bin/env bash
# The real program natively on a headless sway with two screens: a manual
# chart run covers both; a click on the second screen's chart asks the leave
# question there, above the chart, and Escape keeps the run going; the space
# bar on the second screen asks there too and Tab, Return leave. Without its
# Wayland plug-in it still starts, and says what it misses.
#   e2e_wayland_sway.sh <program folder> <wlclick> <wayland_probe>
source "$(dirname "$0")/waylandsession.sh"
WLCLICK=${2:?wlclick}
PROBE=${3:?wayland_probe}

start_bus
start_sway
make_program_copy
start_program

click() { "$WLCLICK" "$1" "$2" 2560 720; }
# Keys through a virtual keyboard made for them: the pause lets the focused
# program take the new keyboard before the first key.
keys() { wtype -s 700 "$@" -s 200; }
views() { swaymsg -t get_tree -r | "$PROBE" views; }
# The program's full-screen windows, one line an output.
charts() { views | awk '$2 == 1 && $3 == "example.quellmor.Quellmor" {print $1}' | sort | tr '\n' ' '; }
main_shown() { views | awk '$2 == 0 && $3 == "example.quellmor.Quellmor"' | grep -q .; }
shot() { grim -o "$1" "$WORK/$2.png"; }
# Pixels of the middle of a screen (640 x 360 around the centre) that differ
# between two screenshots.
middle_differs() { "$PROBE" differ "$WORK/$1.png" "$WORK/$2.png" 320 180 640 360; }

wait_until main_shown || fail "the main window did not appear"
# Natively on Wayland the compositor's idle time and window list come from
# the plug-in quellmor_wayland, loaded at the start.
grep -q '/plugins/quellmor_wayland\.so$' "/proc/$PROGRAM_PID/maps" || fail "the program did not load its Wayland plug-in"
swaymsg -q '[app_id="example.quellmor.Quellmor"] move position 0 0'
sleep 0.5

start_manual() {
  click 472 161 # 手动模式
  wait_until eval '[[ "$(charts)" == "HEADLESS-1 HEADLESS-2 " ]]' || fail "the chart does not cover both screens: $(views)"
  sleep 1
}

start_manual
shot HEADLESS-1 chart1
shot HEADLESS-2 chart2

# A click on the second screen: the question there, over its chart; nothing
# on the first.
click 1920 360
sleep 1
shot HEADLESS-1 asked1
shot HEADLESS-2 asked2
(($(middle_differs chart2 asked2) > 1000)) || fail "a click on the second screen showed no question there"
(($(middle_differs chart1 asked1) == 0)) || fail "a click on the second screen changed the first"
keys -k Escape
sleep 1
shot HEADLESS-2 kept2
(($(middle_differs chart2 kept2) == 0)) || fail "Escape did not close the question"
[[ "$(charts)" == "HEADLESS-1 HEADLESS-2 " ]] || fail "Escape ended the run"

# The space bar on the second screen asks there; Tab chooses OK and Return
# leaves: every chart goes and the main window is back.
swaymsg -q focus output HEADLESS-2
keys -k space
sleep 1
shot HEADLESS-2 asked2b
(($(middle_differs chart2 asked2b) > 1000)) || fail "the space bar on the second screen showed no question there"
keys -k Tab -k Return
wait_until eval '[[ -z "$(charts)" ]]' || fail "Tab, Return did not leave the run: $(views)"
wait_until main_shown || fail "the main window did not come back"

# Without that plug-in the program runs on, with the desktop's own answers,
# and says so in its log.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
wait_until eval '! main_shown' || fail "the ended program's window stayed"
rm "$WORK/app/plugins/quellmor_wayland.so"
start_program
wait_until main_shown || fail "without its Wayland plug-in the program showed no main window: $(cat "$WORK/program.log")"
grep -q "the compositor's idle time and window list cannot be read" "$WORK/program.log" ||
  fail "no warning of the missing Wayland plug-in: $(cat "$WORK/program.log")"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "without its Wayland plug-in the program ended"

echo "1 passed, 0 failed"
