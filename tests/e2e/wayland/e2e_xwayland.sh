#!/usr/bin/env bash
# The real program on the X platform under a headless sway's XWayland with
# two screens, as an X11-only program runs on a Wayland desktop: a manual
# chart run covers both screens (sway's X window manager puts every window
# it manages on the screen in use, so the chart windows stand unmanaged at
# their screens' places); a click on the second screen asks the leave
# question there and Escape keeps the run; the space bar there asks again
# and Tab, Return leave. The idle time comes from the compositor, through
# the Wayland plug-in on a connection of the program's own.
#   e2e_xwayland.sh <program folder> <wlclick> <wayland_probe> <wayland_idle_probe>
source "$(dirname "$0")/waylandsession.sh"
WLCLICK=${2:?wlclick}
PROBE=${3:?wayland_probe}
IDLE_PROBE=${4:?wayland_idle_probe}

start_bus
start_sway force
# XWayland's display, as sway gives it to the programs it starts.
swaymsg -q exec "echo \$DISPLAY >$WORK/display"
wait_until test -s "$WORK/display" || fail "sway started no XWayland: $(cat "$WORK/sway.log")"
DISPLAY=$(cat "$WORK/display")
export DISPLAY
wait_until xdpyinfo >/dev/null 2>&1 || fail "XWayland on $DISPLAY does not answer: $(tail -n5 "$WORK/sway.log")"

make_program_copy
(cd "$WORK/app" && QT_QPA_PLATFORM=xcb exec ./quellmor) >"$WORK/program.log" 2>&1 &
program=$!
PIDS+=("$program")

click() { "$WLCLICK" "$1" "$2" 2560 720; }
keys() { wtype -s 700 "$@" -s 200; }
views() { swaymsg -t get_tree -r | "$PROBE" views; }
main_shown() { views | awk '$3 == "quellmor"' | grep -q .; }
shot() { grim -o "$1" "$WORK/$2.png"; }
# Pixels of a rectangle that differ between two screenshots.
differ() { "$PROBE" differ "$WORK/$1.png" "$WORK/$2.png" "$3" "$4" "$5" "$6"; }
# Pixels of a screen that are not the bare desktop's (a screenshot of the
# empty second screen, taken before the run).
covered() { differ bare "$1" 0 0 1280 720; }

wait_until main_shown || fail "the main window did not appear: $(views); $(cat "$WORK/program.log")"
# XWayland sees only the input of X windows: the program asks the compositor
# for the idle time, through the Wayland plug-in, on a connection of its own.
maps=$(cat "/proc/$program/maps")
grep -q '/libQt6Gui\.so' <<<"$maps" || fail "the program's mappings cannot be read"
grep -q '/quellmor_wayland\.so$' <<<"$maps" ||
  fail "the program on XWayland did not load the Wayland plug-in for the compositor's idle time"
shot HEADLESS-2 bare
swaymsg -q '[class="quellmor"] move position 0 0'
sleep 0.5

click 472 161 # 手动模式
sleep 2
shot HEADLESS-1 chart1
shot HEADLESS-2 chart2
# Nearly every pixel of each screen is the chart's (a few may match the
# desktop's colour).
for n in 1 2; do
  c=$(covered chart$n)
  echo "screen $n: $c of 921600 pixels covered"
  ((c > 900000)) || fail "the chart does not cover screen $n ($c pixels differ from the bare desktop)"
done

# A click on the second screen: the question there, over its chart; nothing
# on the first. Escape keeps the run.
click 1920 360
sleep 1
shot HEADLESS-1 asked1
shot HEADLESS-2 asked2
(($(differ chart2 asked2 320 180 640 360) > 1000)) || fail "a click on the second screen showed no question there"
(($(differ chart1 asked1 320 180 640 360) == 0)) || fail "a click on the second screen changed the first"
keys -k Escape
sleep 1
shot HEADLESS-2 kept2
(($(differ chart2 kept2 320 180 640 360) == 0)) || fail "Escape did not close the question"
(($(covered kept2) > 900000)) || fail "Escape ended the run"

# The space bar, the pointer on the second screen, asks there (the primary
# screen's chart holds the keyboard for all); Tab chooses OK and Return
# leaves: the charts go and the main window is back.
keys -k space
sleep 1
shot HEADLESS-1 asked1b
shot HEADLESS-2 asked2b
(($(differ chart2 asked2b 320 180 640 360) > 1000)) || fail "the space bar on the second screen showed no question there"
(($(differ chart1 asked1b 320 180 640 360) == 0)) || fail "the space bar on the second screen asked on the first"
keys -k Tab -k Return
sleep 1
shot HEADLESS-2 left2
(($(covered left2) == 0)) || fail "Tab, Return did not leave the run: the second screen still shows $(covered left2) pixels"
wait_until main_shown || fail "the main window did not come back"

# The idle time as the program reads it on XWayland (the probe on the X
# platform, the compositor through a connection of its own): with no input
# it passes ten seconds and grows; a key is the user back.
QT_QPA_PLATFORM=xcb "$IDLE_PROBE" >"$WORK/idle.log" 2>&1 &
PIDS+=($!)
last_idle() { grep '^idle ' "$WORK/idle.log" | tail -n1 | cut -d' ' -f2; }
wait_until grep -q '^idle \|^none' "$WORK/idle.log" || fail "the probe read no idle time: $(cat "$WORK/idle.log")"
grep -q '^none' "$WORK/idle.log" && fail "no idle time from the compositor on XWayland: $(cat "$WORK/idle.log")"
n=0
until (($(last_idle) >= 13)); do
  sleep 0.5; n=$((n + 1))
  ((n < 60)) || fail "the idle time on XWayland did not pass 13 s without input: $(tail -n3 "$WORK/idle.log")"
done
keys -k space
sleep 0.5
(($(last_idle) == 0)) || fail "the idle time on XWayland half a second after a key reads $(last_idle) s"
echo "idle time on XWayland from the compositor: 13 s without input, 0 after a key"

echo "1 passed, 0 failed"
