#!/usr/bin/env bash
# A manual chart run in the real program: the chart covers the whole screen,
# the space bar, Escape and the window manager's close ask before leaving,
# Escape in the question keeps the run, OK ends it, the main window comes
# back and the run's time is in the run log.
source "$(dirname "$0")/xsession.sh"

make_program_copy
start_x 1024x768
start_wm
start_program
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear"

# The program's windows that cover the whole 1024 x 768 screen.
question_shown() { xdotool search --onlyvisible --name "^退出全屏确认\$" >/dev/null 2>&1; }
question_gone() { ! question_shown; }

sleep 3 # some run time before the chart, so its share stays below 100 %
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1   # Comhand, manual mode
wait_until chart_shown || fail "the chart did not cover the screen"
grep -q "^startshow=2" "$WORK/app/config.ini" || fail "the chart's start was not logged"
sleep 2.2 # let the run count a couple of seconds

chart=$(fullscreen_windows | head -n1)
xdotool windowactivate --sync "$chart" 2>/dev/null || true
xdotool key --window "$chart" space
wait_until question_shown || fail "the space bar did not ask the leave question"
xdotool key Escape
wait_until question_gone || fail "Escape did not close the question"
chart_shown || fail "Escape ended the run"

# Escape on the chart asks too (its release after the answer asks nothing),
# and so does the window manager's close (Alt+F4).
xdotool windowactivate --sync "$chart" 2>/dev/null || true
xdotool key Escape
wait_until question_shown || fail "Escape on the chart did not ask the leave question"
xdotool key Escape
wait_until question_gone || fail "Escape did not answer the question"
sleep 0.5
question_gone || fail "the release of Escape asked again"
chart_shown || fail "Escape in the question ended the run"
xdotool windowactivate --sync "$chart" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_until question_shown || fail "Alt+F4 on the chart did not ask the leave question"
xdotool key Escape
wait_until question_gone || fail "Escape did not answer the question after Alt+F4"
chart_shown || fail "Alt+F4 ended the run without asking"

xdotool mousemove 500 400 click 1   # a click on the chart asks again
wait_until question_shown || fail "a click on the chart did not ask the leave question"
question=$(xdotool search --onlyvisible --name "^退出全屏确认\$" | head -n1)
# OK is the left one of the two buttons at the bottom right of the question.
read -r qx qy qw qh < <(xwininfo -id "$question" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
xdotool mousemove $((qx + qw - 138)) $((qy + qh - 23)) click 1
wait_until chart_gone || fail "OK did not end the run"
wait_until window_shown "$win" || fail "the main window did not come back after the run"
usetime=$(awk -F= '/^usetime=/{print $2}' "$WORK/app/config.ini" | tr -d '\r')
(( usetime >= 2 )) || fail "usetime is $usetime after a run of more than two seconds"
echo "1 passed, 0 failed"
