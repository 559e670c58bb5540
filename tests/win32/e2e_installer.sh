#!/usr/bin/env bash
# The Windows program as a Windows user meets it, under Wine in a prefix of
# its own, on a private X server with a window manager and a notification
# area (Wine docks its tray icons there):
#   - the installer, silent, into a folder whose name has a space and Chinese
#     characters: files, Start menu entry, uninstall entry;
#   - the installed program: main window with its Chinese title and its face
#     drawn, the tray icon, a manual chart run left through the leave question
#     (kept in config.ini and the history), 开机启动 writing and removing the
#     Run value, a second start handing over to the first, "sys" starting
#     hidden, the feed downloaded from a server on a private loopback;
#   - an upgrade over it keeping the settings, a settings folder that takes no
#     writes told, a per-user install, and silent uninstalls leaving no
#     program, entry or Run value behind.
# With a native program folder as well, the times to the main window and to
# the chart's first paint are printed for both, side by side.
#   e2e_installer.sh <Windows build folder> [native program folder]
#
# The test runs in a mount and network namespace of its own: there
# /etc/hosts sends the program's data host to a server on the loopback.
set -euo pipefail
if [[ -z ${QLM_WINE_NAMESPACE:-} ]]; then
  ns=(--mount --net)
  ((EUID == 0)) || ns=(--user --map-root-user "${ns[@]}")
  exec env QLM_WINE_NAMESPACE=1 unshare "${ns[@]}" -- "$0" "$@"
fi

BUILD=$(cd "${1:?Windows build folder}" && pwd)
NATIVE=${2:-}
source "$(dirname "$0")/../e2e/xsession.sh" "$BUILD/app"
here=$(cd "$(dirname "$0")" && pwd)
setup=$(ls "$BUILD"/Quellmor-Setup-*.exe 2>/dev/null | head -1)
[[ -n $setup ]] || fail "no installer in $BUILD"
version=${setup##*Quellmor-Setup-}
version=${version%.exe}

TITLE="Quellmor电脑版"
WINE=/usr/lib/wine/wine64
# A Chinese Windows: Wine takes its language and code page (936) from the
# locale, and the program its language from Windows (lang=auto).
make_locales
export LOCPATH="$WORK/locale"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 2>/dev/null
export WINEPREFIX="$WORK/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellmor'
RUN_KEY='Software\Microsoft\Windows\CurrentVersion\Run'

stop_wine() {
  WINEPREFIX="$WORK/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
}
trap 'stop_wine; cleanup' EXIT

# The data host, on the private loopback.
ip link set lo up
# A network card with a default route, as a connected machine has: Windows
# (Wine) tells the program it is online only then. Its peer is a second end
# in the same namespace, so nothing leaves it; the data host stays on the
# loopback.
ip link add qlm0 type veth peer name qlm1
ip addr add 10.200.0.2/24 dev qlm0
ip link set qlm1 up
ip link set qlm0 up
ip route add default via 10.200.0.1
data_host=$(grep -a -o 'data\.[a-z.]*example' "$BUILD/CMakeCache.txt" | head -1)
echo "127.0.0.1 $data_host" >"$WORK/hosts"
mount --bind "$WORK/hosts" /etc/hosts
mkdir -p "$WORK/server/db_qlm/xmldata"
sed 's|<title\([^>]*\)>[^<]*</title>|<title\1>Feed from the loopback</title>|' "$BUILD/app/web/xml/defaultNews.xml" \
  >"$WORK/server/db_qlm/xmldata/news.xml"
(cd "$WORK/server" && exec python3 -m http.server 80 --bind 127.0.0.1) >"$WORK/server.log" 2>&1 &
PIDS+=($!)

start_x 1024x768
start_wm
start_tray_host

wine_reg() { "$WINE" reg "$@" >/dev/null 2>&1; }
key_exists() { wine_reg query "$1"; }
# A key's values as "name=value" lines, in UTF-8 (reg query prints through
# the console's code page, which has no Chinese here; an export is UTF-16).
reg_values() {
  rm -f "$WORK/key.reg"
  "$WINE" reg export "$1" "$(winepath_w "$WORK/key.reg")" >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$WORK/key.reg" | tr -d '\r' | python3 -c '
import re, sys
for line in sys.stdin:
    m = re.match(r"\"((?:[^\"\\]|\\.)*)\"=(.*)", line.rstrip("\n"))
    if not m:
        continue
    name, value = m.group(1), m.group(2)
    if value.startswith("dword:"):
        value = str(int(value[6:], 16))
    elif value.startswith("\""):
        value = re.sub(r"\\(.)", r"\1", value[1:-1])
    print(name.replace("\\\\", "\\") + "=" + value)'
}
reg_value() { reg_values "$1" | awk -v n="$2=" 'index($0, n) == 1 {print substr($0, length(n) + 1)}'; }
# The Run value, the machine's or the user's (the program writes the
# machine's where it may).
run_value() { { reg_values "HKLM\\$RUN_KEY"; reg_values "HKCU\\$RUN_KEY"; } | awk -v n="$TITLE=" 'index($0, n) == 1 {print substr($0, length(n) + 1)}'; }
winepath_w() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
start_menu_entry() { echo "$WORK/wine/drive_c/$1/Microsoft/Windows/Start Menu/Programs/$TITLE.lnk"; }

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# Polls (every 50 ms, up to 60 s) for a visible window with the title.
poll_window() {
  local n=0 id
  while ((n < 1200)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.05; n=$((n + 1))
  done
  return 1
}

# The share of green and white on screen says the chart is drawn.
chart_painted() {
  local w h green white rest
  read -r w h green white rest < <(xwd -silent -root | python3 "$here/xwdstat.py" 8)
  awk -v g="$green" -v wh="$white" 'BEGIN {exit !(g > 0.4 && wh > 0.3)}'
}

window_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

question_shown() { xdotool search --onlyvisible --name "^退出全屏确认\$" >/dev/null 2>&1; }

# A manual run from the main window's button; prints the milliseconds from
# the click to the chart's first paint. The run is then left, after `hold`
# seconds (2.5 unless given), through the question's OK.
chart_run() {
  local win=$1 hold=${2:-2.5} x y t0 n=0 question qx qy qw qh
  read -r x y < <(window_origin "$win")
  t0=$(now_ms)
  xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1
  until chart_painted; do
    sleep 0.02; n=$((n + 1)); ((n < 600)) || return 1
  done
  echo $(($(now_ms) - t0))
  sleep "$hold"
  xdotool mousemove 500 400 click 1
  wait_seconds 10 question_shown || return 1
  question=$(xdotool search --onlyvisible --name "^退出全屏确认\$" | head -1)
  read -r qx qy qw qh < <(xwininfo -id "$question" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
  xdotool mousemove $((qx + qw - 138)) $((qy + qh - 23)) click 1
  wait_seconds 10 window_shown "$win"
}

# The settings dialog from the main window, 开机启动 (on) or 手动启动 (off), OK.
choose_autostart() {
  local win=$1 choice=$2 x y settings
  read -r x y < <(window_origin "$win")
  xdotool mousemove $((x + 600)) $((y + 100)) click 1
  wait_seconds 10 settings_dialog >/dev/null || return 1
  settings=$(settings_dialog)
  read -r x y < <(window_origin "$settings")
  if [[ $choice == on ]]; then
    xdotool mousemove $((x + 256 + 52 + 8)) $((y + 240 + 28 + 8)) click 1
  else
    xdotool mousemove $((x + 256 + 160 + 8)) $((y + 240 + 28 + 8)) click 1
  fi
  sleep 0.3
  xdotool mousemove $((x + 344 + 37)) $((y + 388 + 12)) click 1
  wait_seconds 10 window_gone "$settings"
}
settings_dialog() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null || true); do
    xwininfo -id "$id" | awk '/Width:/{w=$2} /Height:/{h=$2} END{exit !(w == 659 && h == 443)}' && { echo "$id"; return 0; }
  done
  return 1
}

# Starts the installed program (Windows path) with arguments; sets PROGRAM_PID.
start_installed() {
  local exe=$1
  shift
  "$WINE" "$exe" "$@" >>"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
}
stop_installed() {
  "$WINE" taskkill /f /im quellmor.exe >/dev/null 2>&1 || true
  wait_seconds 20 process_ended "$PROGRAM_PID" || fail "the program did not end"
}

# Installs silently; waits for the installer to end. The installer reads
# /D= only unquoted, as a Windows user types it, so the command line goes
# through cmd as it is (Wine would quote an argument with a space).
install() {
  local line
  line="$(winepath_w "$setup") /S $*"
  "$WINE" cmd /c "$line" >>"$WORK/setup.log" 2>&1
}
uninstall() {
  "$WINE" "$1\\uninstall.exe" /S >>"$WORK/setup.log" 2>&1
  # The uninstaller goes on from a copy of itself.
  /usr/lib/wine/wineserver -w
}

t0=$(now_ms)
"$WINE" wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$WORK/wineboot.log")"
/usr/lib/wine/wineserver -w
echo "Wine prefix made in $(($(now_ms) - t0)) ms"
passed=0

# --- Install into a folder with a space and Chinese characters ------------
windir='C:\Program Files\护眼 工具\Quellmor'
unixdir="$WORK/wine/drive_c/Program Files/护眼 工具/Quellmor"
install "/D=$windir" || fail "the silent install failed: $(cat "$WORK/setup.log")"
for f in quellmor.exe uninstall.exe config.ini img/qlm/1024.768.gif web/xml/defaultNews.xml; do
  [[ -f "$unixdir/$f" ]] || fail "installed, $f is missing"
done
[[ -f "$(start_menu_entry ProgramData)" ]] || fail "no Start menu entry for every user"
[[ $(reg_value "HKLM\\$UNINSTALL_KEY" DisplayName) == "$TITLE" ]] || fail "uninstall entry's name: $(reg_values "HKLM\\$UNINSTALL_KEY")"
[[ $(reg_value "HKLM\\$UNINSTALL_KEY" DisplayVersion) == "$version" ]] || fail "uninstall entry's version"
[[ $(reg_value "HKLM\\$UNINSTALL_KEY" DisplayIcon) == "$windir\\quellmor.exe,0" ]] || fail "uninstall entry's icon"
size=$(reg_value "HKLM\\$UNINSTALL_KEY" EstimatedSize)
((size > 1000)) || fail "uninstall entry's size is $size KB"
echo "PASS install into $windir (${size} KB)"; passed=$((passed + 1))

# --- The program: main window, face, tray icon ----------------------------
t0=$(now_ms)
start_installed "$windir\\quellmor.exe"
win=$(poll_window "$TITLE") || fail "main window did not appear: $(cat "$WORK/program.log")"
wine_window_ms=$(($(now_ms) - t0))
sleep 1
read -r w h green white colours < <(xwd -silent -id "$win" | python3 "$here/xwdstat.py")
[[ "$w"x"$h" == 667x451 ]] || fail "main window is ${w}x$h"
awk -v g="$green" -v c="$colours" 'BEGIN {exit !(g > 0.1 && c > 1000)}' \
  || fail "the main window's face is not drawn: green $green, $colours colours"
wait_tray_icon >/dev/null || fail "no tray icon"
echo "PASS main window, face (green $green, $colours colours) and tray icon"; passed=$((passed + 1))

# --- A manual chart run ---------------------------------------------------
# Held 22 s: 20 s into a manual run the program asks for the day's feed.
wine_chart_ms=$(chart_run "$win" 22) || fail "the manual chart run did not go as it should"
ini="$unixdir/config.ini"
grep -q "^startshow=2" "$ini" || fail "the chart's start is not in config.ini"
usetime=$(awk -F= '/^usetime=/{print $2}' "$ini" | tr -d '\r')
((usetime >= 2)) || fail "usetime is $usetime after a run of more than two seconds"
runs=$(python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("select count(*) from runs where mode like \"%manual%\"").fetchone()[0])' "$unixdir/history.db")
((runs == 1)) || fail "the history holds $runs manual runs"
echo "PASS manual chart run, in config.ini and the history"; passed=$((passed + 1))

# --- 开机启动 -------------------------------------------------------------
choose_autostart "$win" on || fail "the settings dialog did not take 开机启动"
value=$(run_value)
[[ $value == *"$windir\\quellmor.exe\" sys"* ]] || fail "the Run value is '$value'"
choose_autostart "$win" off || fail "the settings dialog did not take 手动启动"
[[ -z $(run_value) ]] || fail "手动启动 left the Run value"
echo "PASS 开机启动 writes and removes the Run value"; passed=$((passed + 1))

# --- A second start hands over to the first -------------------------------
close_window "$win"
wait_until window_gone "$win" || fail "the close box did not put the window away"
"$WINE" "$windir\\quellmor.exe" >>"$WORK/program.log" 2>&1 || fail "the second start ended with status $?"
wait_seconds 10 window_shown "$win" || fail "the running program did not come forward"
kill -0 "$PROGRAM_PID" || fail "the first program has ended"
echo "PASS a second start hands over to the first"; passed=$((passed + 1))

# --- The feed, downloaded during the first chart run ----------------------
feed="$unixdir/web/xml/news.xml"
wait_seconds 30 test -f "$feed" || fail "no feed downloaded: $(cat "$WORK/server.log" "$WORK/program.log")"
grep -q "Feed from the loopback" "$feed" || fail "the downloaded feed is not the server's"
echo "PASS the feed downloaded from $data_host"; passed=$((passed + 1))
stop_installed

# --- sys starts hidden ----------------------------------------------------
start_installed "$windir\\quellmor.exe" sys
wait_tray_icon >/dev/null || fail "started with sys, no tray icon"
sleep 2
for id in $(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null || true); do
  fail "started with sys, a window is shown"
done
stop_installed
echo "PASS sys starts in the tray only"; passed=$((passed + 1))

# --- An upgrade keeps the settings ----------------------------------------
sed -i 's/^minop=.*/minop=False/' "$ini"
install || fail "the upgrade failed: $(cat "$WORK/setup.log")"
[[ -f "$unixdir/quellmor.exe" ]] || fail "the upgrade went elsewhere"
grep -q "^minop=False" "$ini" || fail "the upgrade replaced config.ini"
grep -q "^startshow=2" "$ini" || fail "the upgrade lost the run log"
[[ -f "$unixdir/history.db" ]] || fail "the upgrade lost the history"
echo "PASS an upgrade keeps config.ini and the history"; passed=$((passed + 1))

# --- A program folder, then a settings file, that takes no writes ---------
# config.ini read-only in the program folder (as Program Files is to anyone
# but an administrator): the settings move to the user's own folder.
"$WINE" cmd /c attrib +r "$windir\\config.ini" >/dev/null 2>&1
start_installed "$windir\\quellmor.exe"
poll_window "$TITLE" >/dev/null || fail "no main window with a read-only program folder"
user_ini() { find "$WORK/wine/drive_c/users" -path '*/AppData/Local/quellmor/quellmor/config.ini' 2>/dev/null | head -1; }
wait_seconds 10 test -n "$(user_ini)" || fail "the settings did not move to the user's folder"
wait_seconds 10 grep -q "^starttime=2" "$(user_ini)" || fail "the run log is not in the user's config.ini"
stop_installed
echo "PASS a program folder that takes no writes: settings in %LOCALAPPDATA%"; passed=$((passed + 1))

# The user's copy read-only as well: the user is told, in a box of its own.
other_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null || true); do
    xwininfo -id "$id" | awk '/Width:/{w=$2} END{exit !(w != 667)}' && return 0
  done
  return 1
}
"$WINE" cmd /c attrib +r "$(winepath_w "$(user_ini)")" >/dev/null 2>&1
start_installed "$windir\\quellmor.exe"
poll_window "$TITLE" >/dev/null || fail "no window with a read-only settings file"
wait_seconds 20 other_window || fail "a settings file that takes no writes was not told"
stop_installed
"$WINE" cmd /c attrib -r "$windir\\config.ini" >/dev/null 2>&1
echo "PASS a settings file that takes no writes is told"; passed=$((passed + 1))

# --- Silent uninstall ------------------------------------------------------
for hive in HKLM HKCU; do
  wine_reg add "$hive\\$RUN_KEY" /v "$TITLE" /d "\"$windir\\quellmor.exe\" sys" /f
done
uninstall "$windir"
for f in quellmor.exe uninstall.exe img web; do
  [[ ! -e "$unixdir/$f" ]] || fail "uninstalled, $f is left"
done
[[ -f "$ini" && -f "$unixdir/history.db" ]] || fail "the uninstall took the user's settings or history"
[[ ! -e "$(start_menu_entry ProgramData)" ]] || fail "the Start menu entry is left"
! key_exists "HKLM\\$UNINSTALL_KEY" || fail "the uninstall entry is left"
[[ -z $(run_value) ]] || fail "the Run value is left"
echo "PASS the uninstall leaves no program, entry or Run value, and the user's settings"; passed=$((passed + 1))

# --- Per-user install ------------------------------------------------------
install /CurrentUser || fail "the per-user install failed"
userdir=$(find "$WORK/wine/drive_c/users" -path '*/AppData/Local/Programs/Quellmor' -type d | head -1)
[[ -n $userdir && -f "$userdir/quellmor.exe" ]] || fail "the per-user install is not under %LOCALAPPDATA%\\Programs"
location=$(reg_value "HKCU\\$UNINSTALL_KEY" InstallLocation)
[[ $location == *'\AppData\Local\Programs\Quellmor' ]] || fail "the per-user uninstall entry names '$location'"
! key_exists "HKLM\\$UNINSTALL_KEY" || fail "the per-user install wrote a machine-wide entry"
[[ -f "$(start_menu_entry "users/$(basename "$(dirname "$(dirname "$(dirname "$(dirname "$userdir")")")")")/AppData/Roaming")" ]] \
  || fail "no Start menu entry for the user"
uninstall "$location"
[[ ! -e "$userdir/quellmor.exe" ]] || fail "the per-user uninstall left the program"
! key_exists "HKCU\\$UNINSTALL_KEY" || fail "the per-user uninstall entry is left"
echo "PASS a per-user install under %LOCALAPPDATA%\\Programs, and its uninstall"; passed=$((passed + 1))

# --- Side by side with the native program ----------------------------------
if [[ -n $NATIVE ]]; then
  mkdir -p "$WORK/native"
  cp -a "$NATIVE/." "$WORK/native/"
  t0=$(now_ms)
  (cd "$WORK/native" && exec ./quellmor) >"$WORK/native.log" 2>&1 &
  PIDS+=($!)
  nwin=$(poll_window "$TITLE") || fail "the native main window did not appear"
  native_window_ms=$(($(now_ms) - t0))
  sleep 1
  native_chart_ms=$(chart_run "$nwin") || fail "the native chart run did not go as it should"
  echo "Main window up after launch: Wine $wine_window_ms ms, native $native_window_ms ms"
  echo "Chart first paint after the click: Wine $wine_chart_ms ms, native $native_chart_ms ms"
else
  echo "Main window up after launch: Wine $wine_window_ms ms"
  echo "Chart first paint after the click: Wine $wine_chart_ms ms"
fi
echo "$passed passed, 0 failed"
