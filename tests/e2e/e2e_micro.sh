#!/usr/bin/env bash
# The real program in a notification area (openbox + trayer), micro-rests
# on with a hand-edited interval of one minute and eight seconds of gaze, so
# the first prompt is due a minute after the start. While another program
# has the keyboard, the prompt comes in the bottom-right corner without
# taking it, counts down, closes by itself, and the orderly end leaves one
# micro-rest taken in today's history. A second start with a full-screen
# window in front: no prompt while it stays, and one soon after it ends.
#
#   e2e_micro.sh <program folder> <history_tool>
source "$(dirname "$0")/xsession.sh"
TOOL=${2:?usage: e2e_micro.sh <program folder> <history_tool>}

TITLE="Quellmor电脑版|远眺"
prompt_id() { xdotool search --onlyvisible --name "^${TITLE}\$" 2>/dev/null | head -n1 || true; }
prompt_shown() { [[ -n "$(prompt_id)" ]]; }
prompt_gone() { ! prompt_shown; }
today_micro() { "$TOOL" days "$WORK/app" | awk -v d="$(date +%F)" '$1 == d {print $4 " " $5}'; }

# Waits up to $1 seconds (in fifths) for a condition.
wait_long() {
  local limit=$(($1 * 5)) n=0
  shift
  until "$@"; do
    sleep 0.2; n=$((n + 1)); ((n < limit)) || return 1
  done
}

make_program_copy
# (A program folder from before micro-rests has neither key.)
set_settings micromin=1 microsec=8
start_x 1280x1024
start_wm
start_tray_host

# Another program, with the keyboard.
xlogo -geometry 300x200+100+100 >"$WORK/xlogo.log" 2>&1 &
PIDS+=($!)
other=$(wait_window "xlogo") || fail "xlogo did not start"
xdotool windowactivate --sync "$other"

# The user at work: the pointer moves over the other program every few
# seconds (a user away for a minute would have the prompt wait for them).
(while :; do xdotool mousemove 200 180; sleep 2; xdotool mousemove 220 200; sleep 2; done) >/dev/null 2>&1 &
PIDS+=($!)

start_program sys
wait_tray_icon >/dev/null || fail "no tray icon: $(cat "$WORK/program.log")"
started=$(date +%s)
prompt_shown && fail "a prompt at the start"

wait_long 90 prompt_shown || fail "no prompt within 90 s of a one-minute interval: $(cat "$WORK/program.log")"
came=$(($(date +%s) - started))
((came >= 55)) || fail "the prompt came after ${came} s, before a minute of work"
echo "prompt after ${came} s"
id=$(prompt_id)
[[ "$(xdotool getactivewindow)" == "$other" ]] || fail "the prompt took the keyboard from the other program"
eval "$(xdotool getwindowgeometry --shell "$id")"
((X + WIDTH <= 1280 && X + WIDTH >= 1280 - 40 && Y + HEIGHT >= 1024 - 80 && Y + HEIGHT <= 1024)) \
  || fail "the prompt is not in the bottom-right corner: ${X},${Y} ${WIDTH}x${HEIGHT}"

wait_long 20 prompt_gone || fail "the prompt did not close by itself"
gone=$(($(date +%s) - started - came))
((gone >= 6)) || fail "the prompt closed after ${gone} s, before its 8 s"
echo "closed by itself after ${gone} s"

# The orderly end (as at the session's end) writes the day.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
[[ "$(today_micro)" == "1 0" ]] || fail "today's micro-rests (taken skipped): '$(today_micro)', expected '1 0'"

# Again, with a full-screen window in front from the start (a film, a
# presentation): none comes while it stays.
wmctrl -i -r "$other" -b add,fullscreen || fail "wmctrl could not ask for full screen"
wait_until bash -c "xprop -id $other _NET_WM_STATE | grep -q FULLSCREEN" || fail "xlogo did not go full screen"
start_program sys
wait_tray_icon >/dev/null || fail "no tray icon after the restart: $(cat "$WORK/program.log")"
xdotool windowactivate --sync "$other"
sleep 75
prompt_shown && fail "a prompt over the full-screen window"
echo "no prompt over a full-screen window in 75 s"
wmctrl -i -r "$other" -b remove,fullscreen || fail "wmctrl could not end full screen"
wait_long 10 prompt_shown || fail "the waiting prompt did not come within 10 s of the full screen's end"
echo "the prompt came after the full screen ended"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true

echo "1 passed, 0 failed"
