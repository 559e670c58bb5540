#!/usr/bin/env bash
# Tries the README as a new user would, on a fresh Debian 12 (a minimal
# Debian 12 in a chroot: git, ca-certificates and sudo, nothing else), with
# this repository's committed HEAD cloned into it:
#   1. the run command for a machine without a display, scripts/run.sh --xvfb,
#      until the main window is on its virtual screen;
#   2. scripts/package.sh, whose package is then installed with apt in a
#      second fresh chroot, and the installed command started until its
#      main window is on the screen;
#   3. the test command, scripts/test.sh (left out with --no-tests).
# Reports each one's time. Run as root (it makes chroots). The deep test run
# runs it with --no-tests; with the tests it takes about half an hour more.
#   scripts/check-readme.sh [--keep] [--no-tests] [FOLDER]
# FOLDER is where the chroots are made (default: a new temporary folder); it
# is removed at the end unless --keep is given. The minimal Debian is made
# once with debootstrap and kept as a tar file in $QUELLMOR_FRESH_CACHE
# (default /var/cache/quellmor/fresh-bookworm.tar) for later runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

keep=0
tests=1
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --keep) keep=1 ;;
    --no-tests) tests=0 ;;
    *) echo "usage: $0 [--keep] [--no-tests] [FOLDER]" >&2; exit 2 ;;
  esac
  shift
done
dir=${1:-$(mktemp -d /var/tmp/quellmor-readme.XXXXXX)}
[[ $(id -u) -eq 0 ]] || { echo "check-readme: run it as root (it makes chroots)" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[[ -z "$(ls -A "$dir")" ]] || { echo "check-readme: $dir is not empty" >&2; exit 2; }
cache=${QUELLMOR_FRESH_CACHE:-/var/cache/quellmor/fresh-bookworm.tar}
log="$dir.log"
: >"$log"
echo "Chroots in $dir, their commands' output in $log"
export LC_ALL=C

# What this check itself needs on the machine: debootstrap for the chroot, an
# X server for the installed program's window, and xdotool to see windows
# come.
need=()
for p in debootstrap xvfb xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" </dev/null
fi

mounts=()
pids=()
cleanup() {
  set +e
  local p m
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  # Whatever the chroots' commands left running (an Xvfb, a dbus-daemon, ...).
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/root" 2>/dev/null)" == "$dir"/* ]] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  sleep 1
  for ((m = ${#mounts[@]} - 1; m >= 0; m--)); do
    umount -l "${mounts[m]}"
  done
  if ((keep)); then
    echo "The chroots are kept in $dir"
  else
    rm -rf --one-file-system "$dir"
  fi
}
trap cleanup EXIT

times=()
took() { times+=("$1: $2 s ($(($2 / 60)) min $(($2 % 60)) s)"); echo "$1: $2 s"; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A fresh minimal Debian 12 in the folder given, from the cache (made first
# when missing).
fresh_debian() {
  local chroot=$1 m
  if [[ ! -s "$cache" ]]; then
    local start=$SECONDS made
    made=$(mktemp -d /var/tmp/quellmor-debian.XXXXXX)
    debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$made" >>"$log" 2>&1 ||
      { rm -rf --one-file-system "$made"; echo "debootstrap failed; see $log" >&2; return 1; }
    mkdir -p "$(dirname "$cache")"
    tar -C "$made" -cf "$cache.part" . && mv "$cache.part" "$cache"
    rm -rf --one-file-system "$made"
    took "debootstrap, once for the cache (not counted below)" $((SECONDS - start))
  fi
  mkdir -p "$chroot"
  tar -C "$chroot" -xf "$cache"
  for m in proc sys dev dev/pts dev/shm; do
    mount --bind "/$m" "$chroot/$m"
    mounts+=("$chroot/$m")
  done
  cp /etc/resolv.conf "$chroot/etc/resolv.conf"
  # Packages' services are not started in the chroot.
  printf '#!/bin/sh\nexit 101\n' >"$chroot/usr/sbin/policy-rc.d"
  chmod 755 "$chroot/usr/sbin/policy-rc.d"
}

# A command in a chroot, as root in a login's bare environment (no LANG: a
# fresh machine has no locale set).
in_chroot() {
  local chroot=$1
  shift
  chroot "$chroot" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" bash -c "$COMMAND"
}

# Ends every process that runs in the chroot given.
end_chroot_processes() {
  local p n left signal
  for ((n = 1; n <= 10; n++)); do
    left=0
    signal=TERM
    ((n < 10)) || signal=KILL
    for p in /proc/[0-9]*; do
      if [[ "$(readlink "$p/root" 2>/dev/null)" == "$1" ]]; then
        kill -"$signal" "${p#/proc/}" 2>/dev/null && left=1
      fi
    done
    ((left)) || return 0
    sleep 0.5
  done
}

# The main window, looked for on display $1 (with the X authority file $2,
# or none) while the process $3 lives, for at most $4 seconds.
main_window_seen() {
  local display=$1 auth=$2 pid=$3 limit=$4 start=$SECONDS
  while kill -0 "$pid" 2>/dev/null && ((SECONDS - start < limit)); do
    if DISPLAY=$display XAUTHORITY=$auth xdotool search --onlyvisible --name '^Quellmor(电脑版)?$' >/dev/null 2>&1; then
      return 0
    fi
    sleep 1
  done
  return 1
}

# The X server that a chroot's xvfb-run started: its display and the
# authority file it was given, read from its command line.
chroot_xvfb() {
  local chroot=$1 p arg args display= auth=
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/root" 2>/dev/null)" == "$chroot" ]] || continue
    [[ "$(basename "$(readlink "$p/exe" 2>/dev/null)")" == Xvfb ]] || continue
    mapfile -d '' args <"$p/cmdline"
    for ((arg = 1; arg < ${#args[@]}; arg++)); do
      case "${args[arg]}" in
        :*) display=${args[arg]} ;;
        -auth) auth=$chroot${args[arg + 1]} ;;
      esac
    done
    [[ -n "$display" ]] && { echo "$display $auth"; return 0; }
  done
  return 1
}

# 1. The clone and the README's run command without a display.
base="$dir/machine"
fresh_debian "$base"
mkdir -p "$base/mnt/source"
mount --bind "$root" "$base/mnt/source"
mounts+=("$base/mnt/source")
mount -o remount,bind,ro "$base/mnt/source"
# The machine's /tmp is the chroot's too: the display numbers that the X
# servers of both take are then told apart.
mount --bind /tmp "$base/tmp"
mounts+=("$base/tmp")

echo "Cloning and running scripts/run.sh --xvfb..."
start=$SECONDS
COMMAND="git clone -q /mnt/source /root/quellmor && cd /root/quellmor && exec scripts/run.sh --xvfb" \
  in_chroot "$base" >>"$log" 2>&1 &
run_pid=$!
pids+=("$run_pid")
shown=0
while kill -0 "$run_pid" 2>/dev/null && ((SECONDS - start < 3600)); do
  if server=$(chroot_xvfb "$base"); then
    read -r display auth <<<"$server"
    if main_window_seen "$display" "$auth" "$run_pid" 120; then
      shown=1
    fi
    break
  fi
  sleep 1
done
run_time=$((SECONDS - start))
end_chroot_processes "$base"
wait "$run_pid" 2>/dev/null || true
if ((shown)); then
  took "fresh clone to the main window (scripts/run.sh --xvfb)" "$run_time"
else
  fail "scripts/run.sh --xvfb: the main window did not appear after $run_time s; the end of $log:"
  tail -n 30 "$log" >&2
fi

# 2. The package, made there and installed on another fresh machine.
if ((shown)); then
  echo "Running scripts/package.sh..."
  start=$SECONDS
  if COMMAND="cd /root/quellmor && scripts/package.sh" in_chroot "$base" >>"$log" 2>&1; then
    took "scripts/package.sh after the run" $((SECONDS - start))
    deb=$(find "$base/root/quellmor/build" -maxdepth 1 -name 'quellmor_*.deb' | head -n1)
    [[ -n "$deb" ]] || fail "scripts/package.sh made no package"
  else
    fail "scripts/package.sh failed; the end of $log:"
    tail -n 30 "$log" >&2
    deb=
  fi
  if [[ -n "$deb" ]]; then
    other="$dir/installed"
    fresh_debian "$other"
    cp "$deb" "$other/root/"
    echo "Installing $(basename "$deb") with apt on a fresh machine..."
    start=$SECONDS
    if COMMAND="apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /root/$(basename "$deb") </dev/null" \
      in_chroot "$other" >>"$log" 2>&1; then
      took "apt install of the package" $((SECONDS - start))
      # The installed command on an X server of this machine (its socket is
      # reached through the abstract name every chroot shares).
      exec 5>"$dir.displayfd"
      Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >>"$log" 2>&1 &
      pids+=($!)
      exec 5>&-
      for _ in $(seq 100); do [[ -s "$dir.displayfd" ]] && break; sleep 0.1; done
      display=":$(head -n1 "$dir.displayfd")"
      rm -f "$dir.displayfd"
      start=$SECONDS
      COMMAND="exec quellmor" in_chroot "$other" DISPLAY="$display" >>"$log" 2>&1 &
      installed_pid=$!
      pids+=("$installed_pid")
      if main_window_seen "$display" "" "$installed_pid" 120; then
        took "the installed program to its main window" $((SECONDS - start))
      else
        fail "the installed program showed no main window; the end of $log:"
        tail -n 30 "$log" >&2
      fi
      end_chroot_processes "$other"
      wait "$installed_pid" 2>/dev/null || true
    else
      fail "apt could not install the package; the end of $log:"
      tail -n 30 "$log" >&2
    fi
  fi
fi

# 3. The README's test command.
summary=
if ((tests && failures == 0)); then
  echo "Running scripts/test.sh..."
  start=$SECONDS
  status=0
  COMMAND="cd /root/quellmor && scripts/test.sh" in_chroot "$base" >"$dir.test.log" 2>&1 || status=$?
  took "scripts/test.sh" $((SECONDS - start))
  cat "$dir.test.log" >>"$log"
  summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$dir.test.log" | tail -n1 || true)
  failed=$(grep -E "^\s+[0-9]+ - .*\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)" "$dir.test.log" || true)
  rm -f "$dir.test.log"
  [[ -z "$failed" ]] || printf 'Failed:\n%s\n' "$failed"
  ((status == 0)) || fail "scripts/test.sh ended with status $status; see $log"
fi

echo "Time taken:"
printf '  %s\n' "${times[@]}"
[[ -z "$summary" ]] || echo "  tests: $summary"
if ((failures)); then
  echo "0 passed, $failures failed"
  exit 1
fi
echo "1 passed, 0 failed"
