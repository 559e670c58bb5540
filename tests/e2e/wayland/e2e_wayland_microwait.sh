#!/usr/bin/env bash
# A micro-rest on a wlroots desktop (headless sway, the program native, no
# notification area) while the user works in another program's full-screen
# window: it waits, as it does behind a full-screen window on X11, and comes
# as the desktop's notification (a stand-in server on the test's bus) once
# that window is windowed again. The user types all along, so the waiting is
# the full screen's, not an absence. The program's clock runs 60 times fast
# (libfaketime): its twenty minutes to the micro-rest pass in twenty seconds.
#   e2e_wayland_microwait.sh <program folder> <desktop_standin> <wayland_probe>
source "$(dirname "$0")/waylandsession.sh"
STANDIN=${2:?desktop_standin}
PROBE=${3:?wayland_probe}

find_faketime

start_bus
start_sway
make_program_copy
set_settings nexts=5 micromin=20 microsec=20 autohide=False lang=zh

start_notification_standin "$STANDIN"

start_program_fast
views() { swaymsg -t get_tree -r | "$PROBE" views; }
wait_until eval 'views | grep -q " example.quellmor.Quellmor "' || fail "the main window did not appear: $(cat "$WORK/program.log")"
started=$SECONDS

# The other program takes the keyboard as it opens, and the whole screen.
QT_QPA_PLATFORM=wayland "$STANDIN" typist "$WORK/typed" >"$WORK/typist.log" 2>&1 &
PIDS+=($!)
wait_until eval 'views | grep -q " typist$"' || fail "the other program did not open: $(views)"
swaymsg -q '[title="typist"] fullscreen enable'
wait_until eval 'views | grep -q " 1 [^ ]* typist$"' || fail "the other program is not full screen: $(views)"
echo "the other program is full screen after $((SECONDS - started)) s"

micro_rests() {
  local count
  count=$(grep -c "看向远处" "$WORK/notices/shown" 2>/dev/null) || true
  echo "${count:-0}"
}
n=0
# Forty of the program's minutes: twice the time to the micro-rest.
while ((SECONDS - started < 42)); do
  wtype -s 200 "w$n "
  n=$((n + 1))
  (($(micro_rests) == 0)) || fail "a micro-rest came over the full-screen window after $((SECONDS - started)) s: $(cat "$WORK/notices/shown"); $(views)"
done
echo "no micro-rest over the full-screen window for $((SECONDS - started)) s (the program's $((SECONDS - started)) minutes)"

swaymsg -q '[title="typist"] fullscreen disable'
windowed=$SECONDS
until (($(micro_rests) > 0)); do
  ((SECONDS - windowed < 30)) || fail "no micro-rest within 30 s of the window leaving full screen: $(cat "$WORK/program.log")"
  wtype -s 200 "v$n "
  n=$((n + 1))
done
echo "the micro-rest came as a notification $((SECONDS - windowed)) s after the window left full screen: $(grep "看向远处" "$WORK/notices/shown" | head -n1)"
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "1 passed, 0 failed"
