#!/usr/bin/env bash
# A chart run on two screens in the real program: two RandR monitors on one
# X screen, each covered by a chart window of its size; a click on the second
# asks the leave question there, where the user looks; the second screen unplugged and
# plugged in again during the run; the run ends cleanly and its time is in
# the run log.
source "$(dirname "$0")/xsession.sh"

make_program_copy
start_x 1824x768
start_wm # keeps a client connected, so the monitors set below stay
xrandr --setmonitor A 1024/271x768/203+0+0 screen >/dev/null
xrandr --setmonitor B 800/212x600/159+1024+0 none >/dev/null
xrandr --listmonitors | grep -q "^Monitors: 2" || fail "the X server did not take the two monitors"
start_program
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear"

# The program's visible windows of exactly this geometry (WxH+X+Y).
windows_at() {
  local id geometry
  for id in $(xdotool search --onlyvisible --classname quellmor 2>/dev/null); do
    geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                                         /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}')
    [[ "$geometry" == "$1" ]] && echo "$id"
  done
  return 0
}
first_covered() { [[ -n "$(windows_at 1024x768+0+0)" ]]; }
second_covered() { [[ -n "$(windows_at 800x600+1024+0)" ]]; }
both_covered() { first_covered && second_covered; }
second_bare() { ! second_covered; }
none_covered() { ! first_covered && ! second_covered; }
question() { xdotool search --onlyvisible --name "^退出全屏确认\$" 2>/dev/null | head -n1; }
question_shown() { [[ -n "$(question)" ]]; }
question_gone() { ! question_shown; }

sleep 3 # some run time before the chart, so its share stays below 100 %
read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1 # Comhand, manual mode
wait_until both_covered || fail "the chart did not cover both screens: $(xrandr --listmonitors)"
started=$SECONDS

# A click on the second screen asks there, over its chart.
xdotool mousemove 1400 300 click 1
wait_until question_shown || fail "a click on the second screen did not ask the leave question"
read -r qx qy qw qh < <(xwininfo -id "$(question)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                                                           /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
((qx >= 1024 && qx + qw <= 1824 && qy >= 0 && qy + qh <= 600)) ||
  fail "the question is not on the second screen, where the click was: ${qw}x${qh}+${qx}+${qy}"
xdotool key Escape
wait_until question_gone || fail "Escape did not close the question"
both_covered || fail "Cancel did not keep the run on both screens"

# The second screen unplugged: its window goes, the run goes on.
sleep 2.5
xrandr --delmonitor B
wait_until second_bare || fail "the second screen's window stayed after the screen went"
first_covered || fail "the run ended when the second screen went"
sleep 1.2
# Plugged in again: the chart is there at once.
xrandr --setmonitor B 800/212x600/159+1024+0 none >/dev/null
wait_until second_covered || fail "the second screen plugged in again got no chart"
first_covered || fail "the first screen lost its chart"
process_ended "$PROGRAM_PID" && fail "the program ended during the run"

# The space bar on the first screen, then OK: every chart window goes.
xdotool key --window "$(windows_at 1024x768+0+0 | head -n1)" space
wait_until question_shown || fail "the space bar did not ask the leave question"
read -r qx qy qw qh < <(xwininfo -id "$(question)" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                                                           /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
xdotool mousemove $((qx + qw - 138)) $((qy + qh - 23)) click 1 # OK
wait_until none_covered || fail "OK did not close every chart window"
ran=$((SECONDS - started))
wait_until window_shown "$win" || fail "the main window did not come back after the run"
# All of it counted, but the moments the question was open.
usetime=$(awk -F= '/^usetime=/{print $2}' "$WORK/app/config.ini" | tr -d '\r')
((usetime >= ran - 2 && usetime <= ran + 1)) || fail "usetime is $usetime after a run of about $ran seconds"
process_ended "$PROGRAM_PID" && fail "the program ended with the run"
echo "1 passed, 0 failed"
