#!/usr/bin/env bash
# A lock that is not one: on a desktop without a screen saver of its own (a
# private X server with openbox, a private session bus), another program
# takes the screen saver's name and always answers "locked". The user keeps
# working (the pointer moves every two seconds): the program stops believing
# the lock, says so once in its log, and the reminder comes at its time. The
# program's clock runs 60 times fast; it starts as at log-in ("sys"), in the
# tray, its first reminder an hour later as the pop-up.
#   e2e_lock.sh <program folder> <desktop_standin>
STANDIN=${2:?usage: e2e_lock.sh <program folder> <desktop_standin>}
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/remindsession.sh"

make_program_copy
sed -i 's/^autohide=.*/autohide=False\nbreakmin=1/' "$WORK/app/config.ini"
grep -q '^breakmin=1' "$WORK/app/config.ini" || fail "could not set up the settings"
start_x 1280x1024

start_session_bus

start_wm
start_tray_host

"$STANDIN" screensaver >"$WORK/saver.log" 2>&1 &
PIDS+=($!)
wait_seconds 10 grep -q ready "$WORK/saver.log" || fail "the screen saver stand-in did not start: $(cat "$WORK/saver.log")"

keep_working &
PIDS+=($!)
(cd "$WORK/app" && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor sys) >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
start=$SECONDS
wait_tray_icon >/dev/null || fail "no tray icon: $(cat "$WORK/program.log")"
wait_seconds 30 grep -q asked "$WORK/saver.log" || fail "the program never asked the screen saver"

# Due an hour (DUE seconds) after the start: it comes, with a minute's
# slack for a loaded machine.
wait_seconds $((DUE + 60 - (SECONDS - start))) popup_shown ||
  fail "no reminder $((SECONDS - start)) s after the start while the 'locked' screen was in use: $(cat "$WORK/program.log")"
echo "the reminder came $((SECONDS - start)) s after the start (due after $DUE s)"
(($(grep -c "lock is not believed" "$WORK/program.log") == 1)) ||
  fail "the disbelieved lock was not logged once: $(cat "$WORK/program.log")"
answer_not_now
echo "1 passed, 0 failed"
