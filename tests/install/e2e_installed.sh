#!/usr/bin/env bash
# The installed program, as a user who cannot write to it: the package is
# unpacked into a temporary root (dpkg-deb -x; nothing is installed on the
# machine), its program folder left read-only, and the command of its menu
# entry started under a private X server. As root, the program runs as the
# user nobody with a home folder of its own, and the unpacked tree is owned
# by root as a real installation is; otherwise as the user running the test,
# with the tree made read-only.
# The main window appears; a chart run is logged in the user's own copy of the
# settings and in the history beside it; the autostart entry chosen in the
# settings names the installed command; nothing in the installed tree changes.
#   e2e_installed.sh <package folder> <history_tool>
PACKAGES=${1:?usage: e2e_installed.sh <package folder> <history_tool>}
TOOL=${2:?usage: e2e_installed.sh <package folder> <history_tool>}
source "$(dirname "$0")/../e2e/xsession.sh"

ROOT="$WORK/root"
USER_HOME="$WORK/user"
RUNTIME="$WORK/runtime"
as_user=()
if (($(id -u) == 0)); then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# In the sanitizer build, the program's reports go to a folder the user can
# write, and are copied at the end to where the test run collects them.
SANITIZER_REPORTS=
sanitizer_env=()
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  value=${!var:-}
  [[ -n "$value" ]] || continue
  if [[ "$value" =~ (^|:)log_path=([^:]*) ]]; then
    SANITIZER_REPORTS=$(dirname "${BASH_REMATCH[2]}")
    value=${value/log_path=${BASH_REMATCH[2]}/log_path=$WORK/sanitizer/report}
  fi
  sanitizer_env+=("$var=$value")
done
finish() {
  if [[ -n "$SANITIZER_REPORTS" ]] && compgen -G "$WORK/sanitizer/*" >/dev/null; then
    cp "$WORK"/sanitizer/* "$SANITIZER_REPORTS"/
  fi
  # The tree is made writable again when the test made it read-only itself.
  [[ -d "$ROOT" ]] && chmod -R u+w "$ROOT"
  cleanup
}
trap finish EXIT

debs=("$PACKAGES"/*.deb)
[[ -f "${debs[0]}" ]] || fail "no package in $PACKAGES"
chmod 711 "$WORK" # the user passes through to the tree and its home
mkdir -p "$ROOT" "$USER_HOME" "$RUNTIME" "$WORK/sanitizer"
dpkg-deb -x "${debs[0]}" "$ROOT" || fail "the package could not be unpacked"
chmod 755 "$ROOT"
if ((${#as_user[@]})); then
  chown 65534:65534 "$USER_HOME" "$RUNTIME" "$WORK/sanitizer"
else
  chmod -R a-w "$ROOT"
fi
chmod 700 "$RUNTIME"
program="$ROOT/usr/lib/quellmor"
"${as_user[@]}" test -w "$program" && fail "the user can write to the installed program folder"
tree() { find "$ROOT" -printf '%p %s %T@ %m %u\n' | LC_ALL=C sort; }
installed=$(tree)

# The command of the menu entry, found on the user's PATH.
entry="$ROOT/usr/share/applications/example.quellmor.Quellmor.desktop"
command=$(sed -n 's/^Exec=//p' "$entry")
[[ -n "$command" ]] || fail "the menu entry names no command"

start_x 1024x768
start_wm
# A Chinese user: the program follows the system's language, and the windows
# are found by their Chinese titles and places. The locale is built here,
# whatever the machine has (the locales package's sources).
make_locales
locale_env=("LOCPATH=$WORK/locale")
user_env=(env -i "PATH=$ROOT/usr/bin:/usr/bin:/bin" "HOME=$USER_HOME" "DISPLAY=$DISPLAY" "XDG_RUNTIME_DIR=$RUNTIME"
  "TMPDIR=$RUNTIME" LANG=zh_CN.UTF-8 "${locale_env[@]}" "${sanitizer_env[@]}")
# shellcheck disable=SC2086 # the entry's command line, split as the desktop does
(cd "$USER_HOME" && exec "${as_user[@]}" "${user_env[@]}" $command) >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
win=$(wait_window "Quellmor电脑版") || fail "the main window did not appear: $(cat "$WORK/program.log")"
[[ "$(readlink "/proc/$PROGRAM_PID/exe")" == "$program/quellmor" ]] ||
  fail "the program running is $(readlink "/proc/$PROGRAM_PID/exe")"

settings_folder="$USER_HOME/.config/quellmor/quellmor"
[[ -f "$settings_folder/config.ini" ]] || fail "no per-user copy of the settings: $(cat "$WORK/program.log")"

# A manual chart run, as in the chart test: Comhand, then a click on the
# chart and OK in the question.
fullscreen_windows() {
  local id
  for id in $(xdotool search --onlyvisible --classname quellmor 2>/dev/null); do
    xwininfo -id "$id" | grep -q "Width: 1024" && xwininfo -id "$id" | grep -q "Height: 768" && echo "$id"
  done
  return 0
}
chart_shown() { [[ -n "$(fullscreen_windows)" ]]; }
chart_gone() { [[ -z "$(fullscreen_windows)" ]]; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

sleep 2
read -r x y < <(origin "$win")
xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1
wait_until chart_shown || fail "the chart did not cover the screen"
grep -q "^startshow=2" "$settings_folder/config.ini" || fail "the chart's start was not logged in the user's copy"
sleep 2.2
xdotool mousemove 500 400 click 1
question=$(wait_window "退出全屏确认") || fail "a click on the chart did not ask the leave question"
read -r qx qy qw qh < <(xwininfo -id "$question" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
xdotool mousemove $((qx + qw - 138)) $((qy + qh - 23)) click 1
wait_until chart_gone || fail "OK did not end the run"
usetime=$(awk -F= '/^usetime=/{print $2}' "$settings_folder/config.ini" | tr -d '\r')
((usetime >= 2)) || fail "usetime is $usetime in the user's copy after a run of more than two seconds"

# The settings dialog: 开机启动, then 确定.
wait_until window_shown "$win" || fail "the main window did not come back after the run"
read -r x y < <(origin "$win")
xdotool mousemove $((x + 600)) $((y + 100)) click 1
settings_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^Quellmor电脑版\$" 2>/dev/null); do
    xwininfo -id "$id" | grep -q "Width: 659" && echo "$id" && return 0
  done
  return 1
}
wait_until settings_window >/dev/null || fail "the settings dialog did not open"
read -r sx sy < <(origin "$(settings_window)")
xdotool mousemove $((sx + 256 + 52 + 8)) $((sy + 240 + 28 + 8)) click 1
sleep 0.3
xdotool mousemove $((sx + 344 + 37)) $((sy + 388 + 12)) click 1
autostart="$USER_HOME/.config/autostart/quellmor.desktop"
wait_until test -f "$autostart" || fail "no autostart entry: $(cat "$WORK/program.log")"
exec_line=$(sed -n 's/^Exec=//p' "$autostart")
[[ "$exec_line" == "$ROOT/usr/bin/quellmor sys" ]] || fail "the autostart entry starts: $exec_line"

# The orderly end, as at the session's end; the run is in the user's history.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
# The helper is run from the test's folder: the user may not pass through
# the build's (a clone in /root).
cp "$TOOL" "$WORK/history_tool"
chmod 755 "$WORK/history_tool"
runs=$("${as_user[@]}" "${user_env[@]}" "$WORK/history_tool" runs "$settings_folder") || fail "the history could not be read"
[[ $(wc -l <<<"$runs") == 1 && -n "$runs" ]] || fail "the user's history holds: $runs"
[[ ! -e "$program/history.db" ]] || fail "the history was written into the program folder"
if ((${#as_user[@]})); then
  strangers=$(find "$USER_HOME" ! -user 65534)
  [[ -z "$strangers" ]] || fail "files in the user's home not owned by the user: $strangers"
fi
[[ "$(tree)" == "$installed" ]] || fail "the installed tree changed: $(diff <(echo "$installed") <(tree))"
grep -q "quellmor:" "$WORK/program.log" && echo "program said: $(cat "$WORK/program.log")"
echo "1 passed, 0 failed"
