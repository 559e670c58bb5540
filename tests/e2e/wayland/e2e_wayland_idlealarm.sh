#!/usr/bin/env bash
# The idle alarm and the user's return from a headless sway, as the program
# sets them: an alarm at 15 s rings once the seat has had no input for 15 s,
# counted from the last key (not from the alarm's setting), and a key typed
# after it is told as the user back.
#   e2e_wayland_idlealarm.sh <program folder> <wayland_idle_probe>
source "$(dirname "$0")/waylandsession.sh"
PROBE=${2:?wayland_idle_probe}

start_bus
start_sway
QT_QPA_PLATFORM=wayland "$PROBE" 15 >"$WORK/probe.log" 2>&1 &
PIDS+=($!)
wait_until grep -q '^idle ' "$WORK/probe.log" || fail "the probe read no idle time: $(cat "$WORK/probe.log")"
grep -qE '^(none|no idle alarm)' "$WORK/probe.log" && fail "no idle alarm: $(head -n3 "$WORK/probe.log")"
sleep 5
wtype -s 300 -k space # the count starts again
typed=$SECONDS
n=0
until grep -q '^reached ' "$WORK/probe.log"; do
  sleep 0.5; n=$((n + 1))
  ((n < 80)) || fail "the alarm did not ring in 40 s: $(tail -n3 "$WORK/probe.log")"
done
rang=$((SECONDS - typed))
reached=$(grep '^reached ' "$WORK/probe.log" | head -n1 | cut -d' ' -f2)
((reached >= 14 && rang >= 13)) || fail "the alarm rang $rang s after the key, the idle time then $reached s"
echo "rang $rang s after the last key, the idle time then $reached s"
count=$(grep -c "^reached " "$WORK/probe.log")
((count == 1)) || fail "it rang $count times"
wtype -s 300 -k space
wait_until grep -q '^back' "$WORK/probe.log" || fail "the return was not told: $(tail -n3 "$WORK/probe.log")"
echo "input: the user back, told"
echo "1 passed, 0 failed"
