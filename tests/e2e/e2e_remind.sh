#!/usr/bin/env bash
# Reminders in the real program (openbox + trayer on a private X server, a
# private session bus), its clock sped up 60 times with libfaketime so the
# hour between reminders passes in a minute. A user away from keyboard and
# mouse past the break length and the reminder's time gets no reminder on
# coming back. A reminder that falls due while the desktop's do-not-disturb
# is on waits; when do-not-disturb ends while another program's window fills
# the screen with the focus, it waits on, and comes once that window closes.
# The program is started as at log-in ("sys"): in the tray, its first
# reminder one hour after the start, shown as the pop-up.
#   e2e_remind.sh <program folder> <desktop_standin>
STANDIN=${2:?usage: e2e_remind.sh <program folder> <desktop_standin>}
source "$(dirname "$0")/xsession.sh"

source "$(dirname "$0")/remindsession.sh"

make_program_copy
# The pop-up stays until it is answered (its own one-minute countdown would
# pass in a second at this speed). A break counts from one minute away (the
# X server's idle time is not sped up; the settings dialog offers 3, 5 and 10
# minutes).
sed -i 's/^autohide=.*/autohide=False\nbreakmin=1/' "$WORK/app/config.ini"
grep -q '^breakmin=1' "$WORK/app/config.ini" || fail "could not set up the settings"
BREAK_SECONDS=65
start_x 1280x1024

start_session_bus

start_wm
start_tray_host

"$STANDIN" notifications "$WORK/dnd" >"$WORK/standin.log" 2>&1 &
PIDS+=($!)
wait_seconds 10 grep -q ready "$WORK/standin.log" || fail "the notification stand-in did not start: $(cat "$WORK/standin.log")"

# The user is away from the start (no input at all).
(cd "$WORK/app" && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor sys) >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
start=$SECONDS
wait_tray_icon >/dev/null || fail "no tray icon: $(cat "$WORK/program.log")"

# Natural break: the reminder falls due an hour after the start while the
# user is away; it waits for them, and as they were away past the break
# length, coming back counts as the rest: the clock starts again and nothing
# pops up.
no_popup_for $((DUE + 5 - (SECONDS - start))) "while the user was away"
((SECONDS - start > BREAK_SECONDS)) || fail "the user came back before a break's length"
xdotool mousemove 400 300
back=$SECONDS
keep_working &
PIDS+=($!)
no_popup_for 10 "when the user came back from a break"
echo "natural break: no reminder when the user came back"

# Do-not-disturb on: the reminder due an hour after the user came back waits
# ten minutes past its time.
touch "$WORK/dnd"
no_popup_for $((DUE + DUE / 6 - (SECONDS - back))) "while do-not-disturb was on"
kill -0 "$PROGRAM_PID" || fail "the program ended: $(cat "$WORK/program.log")"
echo "do-not-disturb: no reminder ten minutes past its time"

# A film starts full screen, then do-not-disturb ends: the film holds it.
"$STANDIN" fullscreen >"$WORK/film.log" 2>&1 &
FILM_PID=$!
PIDS+=("$FILM_PID")
film=$(wait_window film) || fail "the full-screen window did not appear"
xdotool windowactivate "$film" 2>/dev/null || true
sleep 1
rm "$WORK/dnd"
no_popup_for $((DUE / 6)) "over another program's full-screen window"
echo "full screen: no reminder for ten more minutes"

# The film ends: the reminder comes within seconds.
kill "$FILM_PID"
wait "$FILM_PID" 2>/dev/null || true
wait_seconds 10 popup_shown || fail "the reminder did not come after the full-screen window closed"
echo "the reminder came once the full-screen window closed"

# Answered "不了下次吧", it goes; the program runs on.
answer_not_now
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "1 passed, 0 failed"
