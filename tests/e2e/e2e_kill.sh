#!/usr/bin/env bash
# The real program killed with SIGKILL at random moments while it writes its
# settings (start-up, chart runs opened): config.ini stays whole every time,
# keeps the user's settings, and no temporary file outlives the next start.
source "$(dirname "$0")/xsession.sh"

make_program_copy
start_x 1024x768
start_wm

ini="$WORK/app/config.ini"
# The user's own choices, which must survive every kill.
sed -i -e 's/^delay=.*/delay=7\r/' -e 's/^nexts=.*/nexts=2\r/' "$ini"
grep -q "^delay=7" "$ini" || fail "could not set up the settings"

# Whole: every line ends, the user's settings are there, each section once,
# and the usage statistic (once written) has its numbers.
check_whole() {
  local round=$1
  [[ -s "$ini" ]] || fail "round $round: config.ini is empty"
  [[ "$(tail -c1 "$ini" | od -An -c | tr -d ' ')" == '\n' ]] || fail "round $round: config.ini ends mid-line"
  grep -q "^delay=7" "$ini" || fail "round $round: delay lost: $(tr '\r\n' '  ' <"$ini")"
  grep -q "^nexts=2" "$ini" || fail "round $round: nexts lost"
  grep -q "^minop=" "$ini" || fail "round $round: minop lost"
  local dup
  dup=$(grep '^\[' "$ini" | tr -d '\r' | sort | uniq -d)
  [[ -z "$dup" ]] || fail "round $round: section written twice: $dup"
  if grep -q "^usetime=" "$ini"; then
    grep -Eq "^usetime=[0-9.e+-]+"$'\r'"?$" "$ini" || fail "round $round: usetime is not a number"
  fi
}

# The main window, given twice the usual time: a start right after a kill
# on a loaded machine can be slow, and slowness is not what this test is about.
wait_main() { wait_window "Quellmor电脑版" || wait_window "Quellmor电脑版"; }

temporaries() { find "$WORK/app" "$WORK/home" -name '.config.ini.quellmor-tmp-??????' 2>/dev/null; }

rounds=24
killed_in_chart=0
for ((round = 1; round <= rounds; round++)); do
  start_program
  # Half the rounds die during start-up, at a random moment; the others
  # open a chart run first and die while it starts.
  if ((round % 2)); then
    sleep "0.$((RANDOM % 9))$((RANDOM % 10))"
  else
    win=$(wait_main) || fail "round $round: main window did not appear: $(cat "$WORK/program.log")"
    read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    xdotool mousemove $((x + 296 + 54)) $((y + 144 + 17)) click 1 # comStart, countdown
    # The run's start is written once the chart is on the screen: up to
    # 0.29 s after the click covers that moment in a sanitizer build too.
    sleep "0.$((RANDOM % 3))$((RANDOM % 10))"
    killed_in_chart=$((killed_in_chart + 1))
  fi
  kill -KILL "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
  check_whole "$round"
done

# A last start clears what the kills left and runs normally.
start_program
wait_main >/dev/null || fail "the program did not start after the kills"
sleep 0.5
left=$(temporaries)
[[ -z "$left" ]] || fail "temporary files left after a new start: $left"
check_whole last
grep -q "^startshow=2" "$ini" || fail "no chart run was logged in $killed_in_chart tries"
echo "1 passed, 0 failed"
