#!/usr/bin/env bash
# The call state against the real services, as a user's session has them:
# a private session bus and runtime folder, PipeWire with its session manager
# and its PulseAudio service, recordings made with parecord, a screen cast
# offered by a stand-in, and a folder of stand-in camera nodes that other
# processes open and close. The probe prints a line at each change; each case
# waits for the line it expects (2 s at most: detection to decision) and
# checks that nothing else was printed.
#   callstate_real.sh <call_probe> <screencast_standin>
set -euo pipefail
PROBE=${1:?usage: callstate_real.sh <call_probe> <screencast_standin>}
STANDIN=${2:?usage: callstate_real.sh <call_probe> <screencast_standin>}

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- probe said:" >&2
  cat "$WORK/probe.log" >&2 || true
  exit 1
}

mkdir -m 700 "$WORK/runtime"
mkdir "$WORK/home" "$WORK/cameras"
export XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
export XDG_STATE_HOME="$WORK/home/.local/state" XDG_DATA_HOME="$WORK/home/.local/share"
unset PULSE_SERVER PIPEWIRE_REMOTE
: >"$WORK/cameras/video0"
: >"$WORK/cameras/notes"

dbus-daemon --session --nofork --nopidfile --address="unix:path=$WORK/runtime/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/runtime/bus"

# Waits until the probe's last line is the one given.
expect() {
  local want=$1 n=0
  until [[ "$(tail -n1 "$WORK/probe.log" 2>/dev/null)" == "$want" ]]; do
    sleep 0.1
    n=$((n + 1))
    ((n < 20)) || fail "expected \"$want\" within 2 s"
  done
}
# The probe printed exactly this many lines.
lines_are() {
  local got
  got=$(wc -l <"$WORK/probe.log")
  [[ "$got" == "$1" ]] || fail "$1 lines expected, $got printed"
}

start_pipewire() {
  pipewire >"$WORK/pipewire.log" 2>&1 &
  PIPEWIRE_PID=$!
  PIDS+=("$PIPEWIRE_PID")
  local n=0
  until [[ -S "$WORK/runtime/pipewire-0" ]]; do
    sleep 0.1; n=$((n + 1)); ((n < 50)) || fail "pipewire did not start: $(cat "$WORK/pipewire.log")"
  done
  wireplumber >"$WORK/wireplumber.log" 2>&1 &
  PIDS+=($!)
}
start_pulse() {
  pipewire-pulse >"$WORK/pulse.log" 2>&1 &
  PULSE_PID=$!
  PIDS+=("$PULSE_PID")
  local n=0
  until pactl info >/dev/null 2>&1; do
    sleep 0.1; n=$((n + 1)); ((n < 50)) || fail "pipewire-pulse did not start: $(cat "$WORK/pulse.log")"
  done
}

# No sound server and no PipeWire yet: only the camera folder can tell.
"$PROBE" "$WORK/cameras" >"$WORK/probe.log" 2>"$WORK/probe.err" &
PROBE_PID=$!
PIDS+=("$PROBE_PID")
expect "microphone=0 camera=0 screen=0"
lines_are 1

# The servers come: nothing changes in what is said (no call), and the
# probe keeps answering.
start_pipewire
start_pulse
sleep 1
lines_are 1
pactl load-module module-null-sink sink_name=speakers >/dev/null
pactl load-module module-null-sink sink_name=mic media.class=Audio/Source/Virtual >/dev/null
sleep 0.5
lines_are 1

# A recording of the microphone is a call; its end is the call's end.
parecord --device=mic /dev/null &
rec=$!
PIDS+=("$rec")
expect "microphone=1 camera=0 screen=0"
kill "$rec" 2>/dev/null || true; wait "$rec" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"

# A recording of what the speakers play is nobody talking.
parecord --device=speakers.monitor /dev/null &
rec=$!
PIDS+=("$rec")
sleep 1.5
kill "$rec" 2>/dev/null || true; wait "$rec" 2>/dev/null || true
sleep 0.5
lines_are 3

# The sound server restarting in the middle of a call: unknown while it is
# away, and the call is seen again once it is back.
parecord --device=mic /dev/null &
rec=$!
PIDS+=("$rec")
expect "microphone=1 camera=0 screen=0"
kill "$PULSE_PID"; wait "$PULSE_PID" 2>/dev/null || true
kill "$rec" 2>/dev/null || true; wait "$rec" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"
start_pulse
pactl load-module module-null-sink sink_name=mic media.class=Audio/Source/Virtual >/dev/null
parecord --device=mic /dev/null &
rec=$!
PIDS+=("$rec")
expect "microphone=1 camera=0 screen=0"
kill "$rec" 2>/dev/null || true; wait "$rec" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"

# A screen cast.
"$STANDIN" >"$WORK/standin.log" 2>&1 &
cast=$!
PIDS+=("$cast")
expect "microphone=0 camera=0 screen=1"
kill "$cast"; wait "$cast" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"

# A camera node held open by another process; another file of the folder
# opened is nothing; a node that vanishes while held is no crash.
(exec 3<"$WORK/cameras/notes"; sleep 1) &
wait $!
lines_are 9
(exec 3<"$WORK/cameras/video0"; exec sleep 60) &
cam=$!
PIDS+=("$cam")
expect "microphone=0 camera=1 screen=0"
kill "$cam"; wait "$cam" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"
(exec 3<"$WORK/cameras/video0"; exec sleep 60) &
cam=$!
PIDS+=("$cam")
expect "microphone=0 camera=1 screen=0"
rm "$WORK/cameras/video0"
kill "$cam"; wait "$cam" 2>/dev/null || true
expect "microphone=0 camera=0 screen=0"
kill -0 "$PROBE_PID" || fail "the probe died: $(cat "$WORK/probe.err")"

# A program that opens and closes a node as fast as it can for three
# seconds: the state is settled at most once a second (a line at most for
# each), and it ends as no camera.
: >"$WORK/cameras/video0"
sleep 0.5
before=$(wc -l <"$WORK/probe.log")
timeout 3 bash -c 'while :; do : <"$1"; done' hammer "$WORK/cameras/video0" || true
sleep 1.5
expect "microphone=0 camera=0 screen=0"
after=$(wc -l <"$WORK/probe.log")
((after - before <= 6)) || fail "$((after - before)) changes said while a program opened and closed the node for 3 s"

# A node held open since before the state was first asked: held from the
# first line, free once let go.
(exec 3<"$WORK/cameras/video0"; exec sleep 60) &
cam=$!
PIDS+=("$cam")
sleep 0.2
"$PROBE" "$WORK/cameras" >"$WORK/probe2.log" 2>"$WORK/probe2.err" &
PIDS+=($!)
last2() { tail -n1 "$WORK/probe2.log" 2>/dev/null; }
n=0
until [[ "$(last2)" == "microphone=0 camera=1 screen=0" ]]; do
  sleep 0.1; n=$((n + 1)); ((n < 20)) || fail "a node held before the start was not seen: $(cat "$WORK/probe2.log")"
done
kill "$cam"; wait "$cam" 2>/dev/null || true
n=0
until [[ "$(last2)" == "microphone=0 camera=0 screen=0" ]]; do
  sleep 0.1; n=$((n + 1)); ((n < 20)) || fail "the end of a hold from before the start was not seen: $(cat "$WORK/probe2.log")"
done
echo "10 passed, 0 failed"
