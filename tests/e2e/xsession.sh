# Shared helpers for the end-to-end tests: a private X server (and, when
# asked, a window manager and a notification area) on a free display, and a
# private copy of the program folder. Everything started here is stopped by
# its own pid when the test ends.

set -euo pipefail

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
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/settingsedit.sh"

# Whatever the machine: the tools started here keep their files (openbox's
# cache, ...) in the test's folder, not in the real home or /tmp, and run in
# a UTF-8 locale that every Debian has (C.UTF-8, from libc-bin). Without
# one, Qt writes the windows' legacy names in Latin-1 and no Chinese title
# matches.
mkdir -p "$WORK/home" "$WORK/tmp"
chmod 700 "$WORK/tmp"
export HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE

# A folder of locales for a program started with LOCPATH set to it: the
# Chinese one, built from the locales package's sources, and C.UTF-8. A
# LOCPATH replaces the system's locales, so the folder holds both whatever
# the machine has installed.
make_locales() {
  mkdir -p "$WORK/locale"
  localedef -i zh_CN -f UTF-8 "$WORK/locale/zh_CN.UTF-8" >"$WORK/localedef.log" 2>&1 \
    || fail "cannot build the zh_CN.UTF-8 locale: $(cat "$WORK/localedef.log")"
  localedef -i C -f UTF-8 "$WORK/locale/C.UTF-8" >"$WORK/localedef.log" 2>&1 \
    || fail "cannot build the C.UTF-8 locale: $(cat "$WORK/localedef.log")"
  chmod -R a+rX "$WORK/locale"
}

# A copy of the program folder, with a home and temp folder of its own so the
# test shares no settings, autostart entry or instance socket with anyone.
make_program_copy() {
  mkdir -p "$WORK/app"
  cp -a "$APP_SOURCE/." "$WORK/app/"
  rm -f "$WORK/app/config.ini"
  cp "$APP_SOURCE/config.ini" "$WORK/app/config.ini"
  export HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_CONFIG_HOME="$WORK/home/.config"
  export XDG_RUNTIME_DIR="$WORK/tmp"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # The tests find the windows by their Chinese titles, whatever the
  # machine's language.
  use_language zh
}

# The language setting of the copy: zh, en or auto.
use_language() {
  local ini="$WORK/app/config.ini"
  if grep -q '^lang=' "$ini"; then
    sed -i "s/^lang=.*/lang=$1/" "$ini"
  else
    sed -i "/^\[basec\]/a lang=$1" "$ini"
  fi
}

start_x() {
  local size=${1:-1280x1024}
  exec 5> "$WORK/displayfd"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  exec 5>&-
  local n=0
  until [[ -s "$WORK/displayfd" ]]; do
    sleep 0.1; n=$((n + 1)); ((n < 100)) || fail "Xvfb did not start"
  done
  export DISPLAY=":$(head -n1 "$WORK/displayfd")"
  SCREEN_WIDTH=${size%x*}
  SCREEN_HEIGHT=${size#*x}
}

# The program's visible windows that cover the whole screen (the chart's),
# one id a line.
fullscreen_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname quellmor 2>/dev/null); do
    xwininfo -id "$id" | grep -q "Width: ${SCREEN_WIDTH}\$" &&
      xwininfo -id "$id" | grep -q "Height: ${SCREEN_HEIGHT}\$" && echo "$id"
  done
  return 0
}
chart_shown() { [[ -n "$(fullscreen_windows)" ]]; }
chart_gone() { [[ -z "$(fullscreen_windows)" ]]; }

start_wm() {
  openbox >"$WORK/openbox.log" 2>&1 &
  PIDS+=($!)
  sleep 0.5
}

# A session bus of the test's own, for the program and the stand-ins; sets
# DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus" >/dev/null 2>&1 &
  PIDS+=($!)
  wait_seconds 10 test -s "$WORK/bus" || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

start_tray_host() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 32 \
    --SetDockType true --transparent false >"$WORK/trayer.log" 2>&1 &
  PIDS+=($!)
  sleep 0.5
}

# Starts the program copy with the given arguments; sets PROGRAM_PID.
start_program() {
  (cd "$WORK/app" && exec ./quellmor "$@") >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}

# Waits until a window with exactly this title is mapped; prints its id.
wait_window() {
  local title=$1 n=0 id
  while :; do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.2; n=$((n + 1))
    ((n < 100)) || return 1
  done
}

# Counts running copies of this test's program.
count_programs() {
  pgrep -f "^\./quellmor" -u "$(id -u)" | while read -r p; do
    [[ "$(readlink "/proc/$p/cwd")" == "$WORK/app" ]] && echo "$p"
  done | wc -l
}

# Asks the window manager to close a window, as the title bar's close box does.
close_window() {
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
}

# Closes a window by Alt+F4 and waits until it is gone. On a loaded machine
# the key can reach the window manager before the window holds the keyboard,
# so it is sent again, up to three times.
close_window_and_wait() {
  local tries
  for tries in 1 2 3; do
    close_window "$1" 2>/dev/null || true
    wait_seconds 5 window_gone "$1" && return 0
  done
  return 1
}

# Whether a window is mapped and not minimized.
window_shown() {
  local state
  xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 1
  state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null || true)
  [[ "$state" != *_NET_WM_STATE_HIDDEN* ]]
}

window_gone() { ! window_shown "$1"; }

# Whether a process has ended (a child that ended stays as a zombie until
# waited for).
process_ended() {
  [[ ! -e /proc/$1 ]] || [[ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" == Z ]]
}

wait_until() {
  local n=0
  until "$@"; do
    sleep 0.2; n=$((n + 1)); ((n < 50)) || return 1
  done
}

# --- The notification area (trayer started by start_tray_host) -------------

# The icon windows trayer's panel holds (XEmbed clients), looked up by their
# place in the panel's subtree since their name is just the program's title.
# Prints one id a line, nothing when the panel is empty.
tray_icons() {
  local tree
  tree=$(xwininfo -root -tree 2>/dev/null) || return 0
  awk '
    /"panel": \("panel" "trayer"\)/ { match($0, /^ */); depth = RLENGTH; inside = 1; next }
    inside { match($0, /^ */); if (RLENGTH <= depth && $0 ~ /0x/) exit }
    inside && /\("[^"]*" "[^"]*"\) +[0-9]+x[0-9]+\+0\+0/ { print $1 }
  ' <<<"$tree"
}

find_tray_icon() {
  local ids
  ids=$(tray_icons)
  echo "${ids%%$'\n'*}"
}

# Waits (up to 20 s) until the panel holds an icon; prints its id.
wait_tray_icon() {
  local n=0 id
  while :; do
    id=$(find_tray_icon)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.2; n=$((n + 1))
    ((n < 100)) || return 1
  done
}

# Clicks the middle of a tray icon with a mouse button (1 left, 3 right).
# Clicks closer together than the double-click time would be taken as one
# double click, so each click waits that long after the one before.
click_tray_icon() {
  local icon=$1 button=${2:-1} w h
  read -r w h < <(xwininfo -id "$icon" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  sleep 0.6
  xdotool mousemove --window "$icon" $((w / 2)) $((h / 2)) click "$button"
}

# The main window with this title: a normal (not override-redirect) window,
# mapped or not, other than the 1x1 group leader Qt names after the program.
# Prints nothing while it does not exist.
find_main_window() {
  local title=$1 id info
  for id in $(xdotool search --name "^${title}\$" 2>/dev/null || true); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q "Override Redirect State: no" <<<"$info" || continue
    grep -q "Width: 1$" <<<"$info" && continue
    echo "$id"; return 0
  done
}

# Pop-up menus of the program on screen: mapped override-redirect windows at
# the top of the tree with the program's class, other than tooltips. Prints
# their ids.
find_popup_menus() {
  local class=$1 id info
  for id in $(xwininfo -root -children 2>/dev/null | awk -v c="(\"$class\" \"$class\")" 'index($0, c) {print $1}'); do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q "IsViewable" <<<"$info" || continue
    grep -q "Override Redirect State: yes" <<<"$info" || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && continue
    echo "$id"
  done
}

# Like wait_until, for at most the given number of seconds.
wait_seconds() {
  local limit=$(($1 * 5)) n=0
  shift
  until "$@"; do
    sleep 0.2; n=$((n + 1)); ((n < limit)) || return 1
  done
}
