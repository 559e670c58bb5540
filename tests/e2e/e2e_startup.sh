#!/usr/bin/env bash
# The real program under a private X server: the main window appears with its
# title, a second start hands over and ends, "sys" starts hidden; a second
# start hands over also with a home too long for a socket path.
source "$(dirname "$0")/xsession.sh"

make_program_copy
start_x 1280x1024
start_wm

start_program
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear"
echo "main window $win"
place() { xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'; }
read -r x y w h < <(place)
[[ "$w" == 667 && "$h" == 451 ]] || fail "main window is ${w}x${h}, not 667x451"
# Centred on the 1280 x 1024 screen (the frame may shift it by a few pixels),
# once the window manager has framed it and the program has moved it by the
# frame.
centred() { read -r x y w h < <(place); (( x > 290 && x < 320 && y > 270 && y < 300 )); }
wait_until centred || fail "main window at $x,$y is not centred"

# The close box with minop True keeps the program running; with no tray here
# it waits minimized instead of hidden.
close_window_and_wait "$win" || fail "close box did not put the window away"
kill -0 "$PROGRAM_PID" || fail "close box ended the program although minop is True"

# A second start: the running instance comes forward and the new process
# ends at once with status 0.
(cd "$WORK/app" && ./quellmor) || fail "second start ended with status $?"
wait_until window_shown "$win" || fail "running instance did not come forward"
[[ $(count_programs) == 1 ]] || fail "expected one running program, found $(count_programs)"
grep -q "^starttime=2" "$WORK/app/config.ini" || fail "run log not written at start"

# With minop False the close box ends the program, and the run log is closed.
kill "$PROGRAM_PID"; wait "$PROGRAM_PID" 2>/dev/null || true
sed -i 's/^minop=.*/minop=False/' "$WORK/app/config.ini"
sed -i 's/^alltime=.*/alltime=0/' "$WORK/app/config.ini"
# This time without XDG_RUNTIME_DIR, as under a bare X server: the program
# starts all the same and says nothing about it.
runtime_dir=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
start_program
export XDG_RUNTIME_DIR=$runtime_dir
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear the second time: $(cat "$WORK/program.log")"
! grep -q "XDG_RUNTIME_DIR" "$WORK/program.log" || fail "without XDG_RUNTIME_DIR the program printed: $(cat "$WORK/program.log")"
sleep 1.2
close_window "$win"
wait_until process_ended "$PROGRAM_PID" || fail "close box with minop False did not end the program"
grep -q "^alltime=[1-9]" "$WORK/app/config.ini" || fail "program end did not add its run time: $(grep alltime "$WORK/app/config.ini")"

# Started with "sys": no window on screen (there is no tray here; it waits
# hidden for one before it would show itself minimized).
sed -i 's/^alltime=.*/alltime=0/' "$WORK/app/config.ini"
start_program sys
sleep 2
kill -0 "$PROGRAM_PID" || fail "program started with sys has ended"
for id in $(xdotool search --name "^Quellmor电脑版\$" 2>/dev/null); do
  ! window_shown "$id" || fail "started with sys, the window is shown: $(xprop -id "$id" WM_STATE _NET_WM_STATE | tr "\n" " ") $(cat "$WORK/program.log")"
done

# Ended by the system (logout, shutdown): the run time still reaches the log.
kill -TERM "$PROGRAM_PID"
wait_until process_ended "$PROGRAM_PID" || fail "SIGTERM did not end the program"
grep -q "^alltime=[1-9]" "$WORK/app/config.ini" || fail "an end by SIGTERM lost the run time"

# A home whose path is too long for a socket file (a domain user's), no
# runtime folder: a second start still hands over, and nothing is said.
long_home="$WORK/home/EXAMPLE.CORP.LOCAL.$(printf 'h%.0s' {1..40})/firstname.lastname.of.a.domain.user"
mkdir -p "$long_home"
saved_home=$HOME
export HOME="$long_home"
unset XDG_RUNTIME_DIR XDG_CACHE_HOME XDG_CONFIG_HOME
start_program
win=$(wait_window "Quellmor电脑版") || fail "main window did not appear with a long home: $(cat "$WORK/program.log")"
(cd "$WORK/app" && timeout 30 ./quellmor) >"$WORK/second.log" 2>&1 || fail "second start ended with status $? (124: it kept running): $(cat "$WORK/second.log")"
[[ $(count_programs) == 1 ]] || fail "with a long home, $(count_programs) copies run: $(cat "$WORK/program.log" "$WORK/second.log")"
! grep -q "guard\|without one" "$WORK/program.log" "$WORK/second.log" ||
  fail "with a long home the guard said: $(cat "$WORK/program.log" "$WORK/second.log")"
kill -TERM "$PROGRAM_PID"
wait_until process_ended "$PROGRAM_PID" || fail "SIGTERM did not end the program"
export HOME=$saved_home XDG_RUNTIME_DIR=$runtime_dir
echo "1 passed, 0 failed"
