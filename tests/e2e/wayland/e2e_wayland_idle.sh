#!/usr/bin/env bash
# The idle time from a headless sway (org_kde_kwin_idle in sway 1.7,
# ext-idle-notify-v1 from 1.8), read as the program reads it: with no input
# it passes ten seconds and grows; a key typed through a virtual keyboard is
# the user back: the idle time is 0 again within half a second.
#   e2e_wayland_idle.sh <program folder> <wayland_idle_probe>
source "$(dirname "$0")/waylandsession.sh"
PROBE=${2:?wayland_idle_probe}

start_bus
start_sway
QT_QPA_PLATFORM=wayland "$PROBE" >"$WORK/probe.log" 2>&1 &
PIDS+=($!)
last_idle() { grep '^idle ' "$WORK/probe.log" | tail -n1 | cut -d' ' -f2; }
wait_until grep -q '^idle ' "$WORK/probe.log" || fail "the probe read no idle time: $(cat "$WORK/probe.log")"
grep -q '^none' "$WORK/probe.log" && fail "the compositor offers no idle protocol"
n=0
until (($(last_idle) >= 13)); do
  sleep 0.5; n=$((n + 1))
  ((n < 60)) || fail "the idle time did not pass 13 s without input: $(tail -n3 "$WORK/probe.log")"
done
echo "idle without input: $(last_idle) s"
wtype -s 300 -k space
sleep 0.5
(($(last_idle) == 0)) || fail "the idle time half a second after input reads $(last_idle) s"
echo "input: idle time 0 again"
echo "1 passed, 0 failed"
