#!/usr/bin/env bash
# The history file in the real program when another program holds it, and
# when it cannot be written.
#  1. Another program holds history.db for three seconds across the end of
#     the first of three chart runs: the program ends with all three in it.
#  2. history.db is read-only (bound read-only over itself): it is read and
#     never renamed, the user is told, and the program's run time goes to the
#     user's own data folder, where the history finds it; nothing is made
#     beside history.db.
#  3. history.db writable again: the next run's time goes into it.
#   e2e_history_files.sh <program folder> <history_tool>
TOOL=${2:?usage: e2e_history_files.sh <program folder> <history_tool>}
source "$(dirname "$0")/xsession.sh"

runs_count() { "$TOOL" runs "$WORK/app" | wc -l; }
today_run_seconds() { "$TOOL" days "$WORK/app" | awk -v d="$(date +%F)" '$1 == d {print $2}'; }
question_shown() { xdotool search --onlyvisible --name "^退出全屏确认\$" >/dev/null 2>&1; }

# A manual run from the main window, left through the question's OK.
chart_run() {
  local x y qx qy qw qh question
  read -r x y < <(xwininfo -id "$WIN" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1
  wait_until chart_shown || fail "the chart did not cover the screen"
  sleep 1.2
  xdotool mousemove 500 400 click 1
  wait_until question_shown || fail "a click on the chart did not ask the leave question"
  question=$(xdotool search --onlyvisible --name "^退出全屏确认\$" | head -n1)
  read -r qx qy qw qh < <(xwininfo -id "$question" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
  xdotool mousemove $((qx + qw - 138)) $((qy + qh - 23)) click 1
  wait_until chart_gone || fail "OK did not end the run"
  wait_until window_shown "$WIN" || fail "the main window did not come back after the run"
}

end_program() {
  kill "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
}

make_program_copy
"$TOOL" week "$WORK/app" || fail "the simulated week could not be written"
before=$(runs_count)
start_x 1024x768
start_wm

# 1. A lock across the first run's end.
start_program
WIN=$(wait_window "Quellmor电脑版") || fail "main window did not appear"
"$TOOL" lock "$WORK/app" 3 >"$WORK/lock.log" 2>&1 &
lock_pid=$!
PIDS+=("$lock_pid")
wait_seconds 10 grep -q locked "$WORK/lock.log" || fail "the lock was not taken: $(cat "$WORK/lock.log")"
chart_run
wait "$lock_pid" || fail "the lock ended badly: $(cat "$WORK/lock.log")"
chart_run
chart_run
end_program
after=$(runs_count)
((after == before + 3)) || fail "history.db holds $after runs after three runs over $before: $(cat "$WORK/program.log")"
[[ ! -e "$WORK/app/history.db.damaged" ]] || fail "the locked database was set aside"
[[ ! -e "$WORK/app/history.db.unsaved" ]] || fail "runs were left unwritten although the lock was gone"

# 2. A file that cannot be written.
today_before=$(today_run_seconds)
if ! mount --bind "$WORK/app/history.db" "$WORK/app/history.db" 2>/dev/null ||
  ! mount -o remount,bind,ro "$WORK/app/history.db" 2>/dev/null; then
  umount "$WORK/app/history.db" 2>/dev/null || true
  echo "the read-only case skipped: binding the history read-only needs root"
  echo "1 passed, 0 failed, 1 skipped"
  exit 0
fi
unbind() {
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  umount "$WORK/app/history.db" 2>/dev/null || true
}
trap 'unbind; cleanup' EXIT
sum_before=$(sha256sum <"$WORK/app/history.db")
beside_before=$(cd "$WORK/app" && ls -a | grep '^history\.db' | tr '\n' ' ')
start_program
WIN=$(wait_window "Quellmor电脑版") || fail "main window did not appear over a read-only history"
sleep 3
end_program # the orderly end writes the run time
unbind
trap cleanup EXIT
[[ "$(sha256sum <"$WORK/app/history.db")" == "$sum_before" ]] || fail "the read-only history.db changed"
[[ ! -e "$WORK/app/history.db.damaged" ]] || fail "the read-only history.db was set aside"
grep -q "无法写入" "$WORK/program.log" || fail "the user was not told: $(cat "$WORK/program.log")"
own="$HOME/.local/share/quellmor/quellmor/history.db"
[[ -s "$own" ]] || fail "the run did not go to $own: $(ls -R "$HOME/.local" 2>&1)"
# The history reads both: today's run time grew by this run's.
today_after=$(today_run_seconds)
((today_after >= today_before + 3)) || fail "today's run time went from $today_before to $today_after seconds"
beside_after=$(cd "$WORK/app" && ls -a | grep '^history\.db' | tr '\n' ' ')
[[ "$beside_after" == "$beside_before" ]] ||
  fail "the read-only spell left files beside the history: '$beside_before' became '$beside_after'"

# 3. Writable again: the next run's time goes into history.db itself.
sum_before=$(sha256sum <"$WORK/app/history.db")
own_before=$(sha256sum <"$own")
start_program
WIN=$(wait_window "Quellmor电脑版") || fail "main window did not appear over a history writable again"
sleep 3
end_program
[[ "$(sha256sum <"$WORK/app/history.db")" != "$sum_before" ]] ||
  fail "history.db, writable again, gained nothing: $(cat "$WORK/program.log")"
[[ "$(sha256sum <"$own")" == "$own_before" ]] || fail "the run went to $own although history.db was writable again"
! grep -q "无法写入" "$WORK/program.log" || fail "the user was told the writable history could not be written"
echo "3 passed, 0 failed"
