#!/usr/bin/env bash
# Reminders and calls in the real program (openbox + trayer on a private X
# server, a private session bus and a private PipeWire with its PulseAudio
# service), its clock sped up 60 times with libfaketime so the hour between
# reminders passes in a minute. The program starts as at log-in ("sys").
#  1. A recording of the microphone (parecord on a source) is a call: the
#     reminder due during it waits, and comes shortly after it ends; the
#     history counts one reminder put off by a call.
#  2. A recording of what the speakers play (a monitor source) is no call:
#     the next reminder comes on time.
# The call watching (its plug-in) is loaded only as the first reminder nears.
#   e2e_call.sh <program folder> <history_tool>
TOOL=${2:?usage: e2e_call.sh <program folder> <history_tool>}
source "$(dirname "$0")/xsession.sh"

source "$(dirname "$0")/remindsession.sh"

make_program_copy
sed -i 's/^autohide=.*/autohide=False/' "$WORK/app/config.ini"
start_x 1280x1024
start_session_bus
start_wm
start_tray_host

# The sound server, in the test's own runtime folder.
pipewire >"$WORK/pipewire.log" 2>&1 &
PIDS+=($!)
wait_seconds 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "pipewire did not start: $(cat "$WORK/pipewire.log")"
wireplumber >"$WORK/wireplumber.log" 2>&1 &
PIDS+=($!)
pipewire-pulse >"$WORK/pulse.log" 2>&1 &
PIDS+=($!)
wait_seconds 10 pactl info >/dev/null 2>&1 || fail "pipewire-pulse did not start: $(cat "$WORK/pulse.log")"
pactl load-module module-null-sink sink_name=speakers >/dev/null
pactl load-module module-null-sink sink_name=mic media.class=Audio/Source/Virtual >/dev/null

(cd "$WORK/app" && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor sys) >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
start=$SECONDS
wait_tray_icon >/dev/null || fail "no tray icon: $(cat "$WORK/program.log")"
keep_working &
PIDS+=($!)
# Calls are watched only near a decision: for the hour before the first
# reminder (a minute here) nothing of the call watching is loaded.
calls_loaded() { grep -q '/plugins/quellmor_calls\.so$' "/proc/$PROGRAM_PID/maps"; }
sleep 5
grep -q '/libQt6Gui\.so' "/proc/$PROGRAM_PID/maps" || fail "the program's mappings cannot be read"
! calls_loaded || fail "the call watching was loaded 5 minutes after the start, with the reminder an hour away"

# 1. A call from a little before the reminder's time to well after it.
sleep $((DUE - 15))
parecord --device=mic /dev/null &
call=$!
PIDS+=("$call")
no_popup_for $((DUE / 2 + 15)) "during the call"
kill "$call"; wait "$call" 2>/dev/null || true
ended=$SECONDS
# A minute of the program's time after the call (a second here), and the
# program's own rounds.
wait_seconds 10 popup_shown || fail "no reminder after the call ended"
calls_loaded || fail "the reminder waited for the call without the call watching loaded"
echo "call: the reminder waited and came $((SECONDS - ended)) s after the call"
answer_not_now

# 2. A recording of the speakers through the next reminder's time.
parecord --device=speakers.monitor /dev/null &
monitor=$!
PIDS+=("$monitor")
shown=$SECONDS
wait_seconds $((DUE + 15)) popup_shown || fail "a recording of the speakers held the reminder"
kill "$monitor"; wait "$monitor" 2>/dev/null || true
echo "monitor: the reminder came after $((SECONDS - shown)) s"
answer_not_now

# The program's orderly end writes the history: one reminder put off.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
deferred=$("$TOOL" days "$WORK/app" | awk '{n += $6} END {print n + 0}')
((deferred == 1)) || fail "the history counts $deferred reminders put off by a call, not 1"
echo "1 passed, 0 failed"
