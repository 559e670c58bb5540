#!/usr/bin/env bash
# Tries the README as a new user would, on a fresh Debian 12: makes a
# minimal Debian 12 in a chroot (git and sudo, nothing else), clones this
# repository's committed HEAD into it, runs the README's run command
# (scripts/run.sh) with a display until the main window is on the screen,
# then its test command (scripts/test.sh), and reports each one's time.
# Run by hand before a release, as root (about half an hour on two cores).
#   scripts/check-readme.sh [--keep] [FOLDER]
# FOLDER is where the chroot is made (default: a new temporary folder); it is
# removed at the end unless --keep is given.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

keep=0
if [[ "${1:-}" == "--keep" ]]; then
  keep=1
  shift
fi
dir=${1:-$(mktemp -d /var/tmp/quellmor-readme.XXXXXX)}
[[ $(id -u) -eq 0 ]] || { echo "check-readme: run it as root (it makes a chroot)" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[[ -z "$(ls -A "$dir")" ]] || { echo "check-readme: $dir is not empty" >&2; exit 2; }
log="$dir.log"
: >"$log"
echo "Chroot in $dir, its commands' output in $log"

# What this check itself needs on the machine: debootstrap for the chroot, an
# X server for the program's window, and xdotool to see it come.
need=()
for p in debootstrap xvfb xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" </dev/null
fi

mounts=()
xvfb_pid=
program_pid=
cleanup() {
  set +e
  [[ -n "$program_pid" ]] && kill -- -"$program_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  # Whatever the chroot's commands left running (a dbus-daemon, ...).
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/root" 2>/dev/null)" == "$dir" ]] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  sleep 1
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}"
  done
  if ((keep)); then
    echo "The chroot is kept in $dir"
  else
    rm -rf --one-file-system "$dir"
  fi
}
trap cleanup EXIT

times=()
took() { times+=("$1: $2 s ($(($2 / 60)) min $(($2 % 60)) s)"); echo "$1: $2 s"; }

start=$SECONDS
debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$dir" >>"$log" 2>&1 ||
  { echo "debootstrap failed; see $log" >&2; exit 1; }
took "debootstrap (not counted below)" $((SECONDS - start))
for m in proc sys dev dev/pts dev/shm; do
  mount --bind "/$m" "$dir/$m"
  mounts+=("$dir/$m")
done
# Packages' services are not started in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
chmod 755 "$dir/usr/sbin/policy-rc.d"
# The repository as committed, to be cloned from inside.
mkdir -p "$dir/mnt/source" "$dir/tmp/.X11-unix"
mount --bind "$root" "$dir/mnt/source"
mounts+=("$dir/mnt/source")
mount -o remount,bind,ro "$dir/mnt/source"

# The display: an X server of this machine, its socket seen in the chroot.
exec 5>"$dir.displayfd"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >>"$log" 2>&1 &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 100); do [[ -s "$dir.displayfd" ]] && break; sleep 0.1; done
display=":$(head -n1 "$dir.displayfd")"
rm -f "$dir.displayfd"
mount --bind /tmp/.X11-unix "$dir/tmp/.X11-unix"
mounts+=("$dir/tmp/.X11-unix")

# A command in the chroot, as root in a login's bare environment (no LANG:
# a fresh machine has no locale set).
in_chroot() {
  chroot "$dir" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DISPLAY="$display" bash -c "$1"
}

# The README's run command: from the clone to the main window on the screen.
echo "Cloning and running scripts/run.sh..."
start=$SECONDS
set -m
in_chroot "git clone -q /mnt/source /root/quellmor && cd /root/quellmor && exec scripts/run.sh" >>"$log" 2>&1 &
program_pid=$!
set +m
shown=0
while kill -0 "$program_pid" 2>/dev/null; do
  if DISPLAY=$display xdotool search --onlyvisible --name '^Quellmor(电脑版)?$' >/dev/null 2>&1; then
    shown=1
    break
  fi
  sleep 1
  ((SECONDS - start < 3600)) || break
done
run_time=$((SECONDS - start))
if ((!shown)); then
  echo "FAIL: the main window did not appear after $run_time s; see $log" >&2
  exit 1
fi
took "fresh clone to the main window (scripts/run.sh)" "$run_time"
kill -- -"$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=

# The README's test command.
echo "Running scripts/test.sh..."
start=$SECONDS
status=0
in_chroot "cd /root/quellmor && scripts/test.sh" >"$dir.test.log" 2>&1 || status=$?
took "scripts/test.sh" $((SECONDS - start))
cat "$dir.test.log" >>"$log"
summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$dir.test.log" | tail -n1 || true)
failed=$(grep -E "^\s+[0-9]+ - .*\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)" "$dir.test.log" || true)
rm -f "$dir.test.log"

echo "Time taken:"
printf '  %s\n' "${times[@]}"
echo "  tests: ${summary:-no summary (see $log)}"
[[ -z "$failed" ]] || printf 'Failed:\n%s\n' "$failed"
if ((status != 0)); then
  echo "FAIL: scripts/test.sh ended with status $status; see $log" >&2
  exit 1
fi
echo "1 passed, 0 failed"
