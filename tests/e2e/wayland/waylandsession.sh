# Shared helpers for the end-to-end tests on a Wayland compositor: the test
# runs as a user of its own (the compositors refuse root), in a private
# runtime folder and session bus, with a private copy of the program folder.
# Everything started here is stopped by its own pid when the test ends.
#   source waylandsession.sh <program folder> <helpers...>

set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../settingsedit.sh"

# As root: the test again, as the user nobody, from a copy that user can read
# (the program folder and the helpers may sit under /root).
if [[ $(id -u) -eq 0 ]]; then
  stage=$(mktemp -d)
  chmod 755 "$stage"
  mkdir "$stage/app" "$stage/bin"
  cp -a "$1/." "$stage/app/"
  cp "$(dirname "$0")"/*.sh "$stage/bin/"
  cp "$(dirname "$0")/../settingsedit.sh" "$stage/"
  args=("$stage/app")
  for helper in "${@:2}"; do
    cp "$helper" "$stage/bin/"
    args+=("$stage/bin/$(basename "$helper")")
  done
  # In the sanitizer build, the reports go to a folder that user can write,
  # and are copied at the end to where the test run collects them.
  reports=""
  sanitizer_env=()
  for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=${!var:-}
    [[ -n "$value" ]] || continue
    if [[ "$value" =~ (^|:)log_path=([^:]*) ]]; then
      reports=$(dirname "${BASH_REMATCH[2]}")
      value=${value/log_path=${BASH_REMATCH[2]}/log_path=$stage/sanitizer/report}
    fi
    if [[ "$value" =~ (^|:)suppressions=([^:]*) ]]; then
      cp "${BASH_REMATCH[2]}" "$stage/bin/"
      value=${value/suppressions=${BASH_REMATCH[2]}/suppressions=$stage/bin/$(basename "${BASH_REMATCH[2]}")}
    fi
    # Mesa's driver, loaded and unloaded by Qt's Wayland plug-in, keeps
    # memory for the process's life: the stacks are walked whole so that
    # the suppression can name the library (fast walks stop in the unloaded
    # driver).
    [[ "$var" == ASAN_OPTIONS ]] && value="$value:fast_unwind_on_malloc=0"
    sanitizer_env+=("$var=$value")
  done
  mkdir "$stage/sanitizer"
  chown -R 65534:65534 "$stage"
  rc=0
  setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR "${sanitizer_env[@]}" \
    "$stage/bin/$(basename "$0")" "${args[@]}" || rc=$?
  if [[ -n "$reports" ]] && compgen -G "$stage/sanitizer/*" >/dev/null; then
    cp "$stage"/sanitizer/* "$reports"/
  fi
  rm -rf "$stage"
  exit "$rc"
fi

APP_SOURCE=${1:?program folder}
WORK=$(mktemp -d)
PIDS=()

cleanup() {
  local pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n "${FAILED_SHOTS:-}" ]]; then echo "screenshots kept in $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'FAILED_SHOTS=1' ERR

mkdir -p "$WORK/home" "$WORK/tmp" "$WORK/run"
chmod 700 "$WORK/tmp" "$WORK/run"
export HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
export XDG_RUNTIME_DIR="$WORK/run" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE DISPLAY WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM

# Waits up to 10 s for a command to succeed.
wait_until() {
  local n=0
  until "$@"; do
    sleep 0.2; n=$((n + 1))
    ((n < 50)) || return 1
  done
}

start_bus() {
  local address
  address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=3 3>"$WORK/bus.pid")
  PIDS+=("$(cat "$WORK/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# A private copy of the program folder, Chinese as the program ships.
make_program_copy() {
  mkdir -p "$WORK/app"
  cp -a "$APP_SOURCE/." "$WORK/app/"
}

start_program() {
  (cd "$WORK/app" && QT_QPA_PLATFORM=wayland exec ./quellmor "$@") >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}

# Headless sway with two outputs of 1280 x 720 side by side, no bar, no
# borders; XWayland as asked (disable by default, or force: started at once).
start_sway() {
  cat >"$WORK/sway.conf" <<CONF
output * bg #202020 solid_color
default_border none
default_floating_border none
xwayland ${1:-disable}
CONF
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
  PIDS+=($!)
  wait_until compgen -G "$WORK/run/sway-ipc.*.sock" >/dev/null || fail "sway did not start: $(cat "$WORK/sway.log")"
  SWAYSOCK=$(compgen -G "$WORK/run/sway-ipc.*.sock")
  WAYLAND_DISPLAY=$(cd "$WORK/run" && compgen -G 'wayland-[0-9]*' | grep -v lock | head -n1)
  export SWAYSOCK WAYLAND_DISPLAY
  swaymsg -q create_output
  swaymsg -q output HEADLESS-1 mode 1280x720 pos 0 0
  swaymsg -q output HEADLESS-2 mode 1280x720 pos 1280 0
}

# libfaketime, for the tests that run the program's clock fast; sets
# FAKETIME_LIB.
find_faketime() {
  local f
  for f in /usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 /usr/lib/*/faketime/libfaketimeMT.so.1; do
    [[ -e "$f" ]] && { FAKETIME_LIB=$f; return 0; }
  done
  fail "needs libfaketime: run scripts/setup.sh --test"
}

# A stand-in notification service on the test's bus: what it shows goes to
# $WORK/notices/shown, a choice written to $WORK/notices/choose is the
# user's.
start_notification_standin() {
  mkdir -p "$WORK/notices"
  QT_QPA_PLATFORM=offscreen "$1" notifications "$WORK/dnd" "$WORK/notices" >"$WORK/standin.log" 2>&1 &
  PIDS+=($!)
  wait_until grep -q ready "$WORK/standin.log" || fail "the notification stand-in did not start: $(cat "$WORK/standin.log")"
}

# The program natively on Wayland, its clock running 60 times fast.
start_program_fast() {
  (cd "$WORK/app" && QT_QPA_PLATFORM=wayland LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x60" exec ./quellmor "$@") \
    >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}
