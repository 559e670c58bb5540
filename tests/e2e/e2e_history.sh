#!/usr/bin/env bash
# The history in the real program (openbox + trayer on a private X server):
# a week of simulated use, written through the program's own recorder, shows
# in the history window "用眼记录", which a click on the LED digits opens and
# the tray menu's third item too; when the program ends, its run time is
# added to today.
#   e2e_history.sh <program folder> <history_tool>
# With HISTORY_SCREENSHOT set to a file name, the screen with the window open
# is saved there.
TOOL=${2:?usage: e2e_history.sh <program folder> <history_tool>}
source "$(dirname "$0")/xsession.sh"

CLASS=quellmor
menu_open() { [[ -n "$(find_popup_menus "$CLASS")" ]]; }
today_run_seconds() { "$TOOL" days "$WORK/app" | awk -v d="$(date +%F)" '$1 == d {print $2}'; }

make_program_copy
"$TOOL" week "$WORK/app" || fail "the simulated week could not be written"
[[ $("$TOOL" runs "$WORK/app" | wc -l) == 9 ]] || fail "the simulated week holds $("$TOOL" runs "$WORK/app" | wc -l) runs, not 9"
before=$(today_run_seconds)

start_x 1280x1024
start_wm
start_tray_host
start_program
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear"
sleep 1

# A click on the units digit of the LED.
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 372 + 12)) $((y + 28 + 17)) click 1
history=$(wait_window "用眼记录") || fail "a click on the LED digits did not open the history: $(cat "$WORK/program.log")"
read -r w h < <(xwininfo -id "$history" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
((w >= 600 && h >= 420)) || fail "the history window is ${w}x${h}"
if [[ -n "${HISTORY_SCREENSHOT:-}" ]]; then
  # The pointer over yesterday's bar: its figures show under the plot.
  xdotool mousemove --window "$history" $((w - 95)) $((h / 2 + 40))
  sleep 1.5
  import -window root "$HISTORY_SCREENSHOT"
fi
close_window_and_wait "$history" || fail "the history window did not close"

# The tray menu: show/hide, a far gaze now, settings, then the history.
icon=$(wait_tray_icon) || fail "tray icon did not appear"
click_tray_icon "$icon" 3
wait_seconds 10 menu_open || fail "right click on the tray icon opened no menu"
xdotool key Down Down Down Down Return
history=$(wait_window "用眼记录") || fail "the tray menu's fourth item did not open the history"

[[ ! -e "$WORK/app/history.db.damaged" ]] || fail "the simulated week's database was set aside"
grep -q "用眼记录" "$WORK/program.log" && fail "the history told a problem: $(cat "$WORK/program.log")"

# A manual chart run that the session's end (SIGTERM) ends: the orderly end
# adds the program's run time, and the run is kept as ended by the program,
# not by the user.
close_window_and_wait "$history" || fail "the history window did not close"
xdotool windowactivate --sync "$win" 2>/dev/null || true
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1   # Comhand, manual mode
wait_until chart_shown || fail "the chart did not cover the screen"
sleep 2
kill -TERM "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
after=$(today_run_seconds)
((after >= before + 3)) || fail "today's run time went from $before to $after seconds over a run of more than 3 s"
ended=$("$TOOL" runs "$WORK/app" | tail -n1)
[[ "$ended" == *" manual exit" ]] || fail "the run SIGTERM ended is kept as: $ended"
echo "1 passed, 0 failed"
