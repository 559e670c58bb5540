#!/usr/bin/env bash
# The real program natively on a headless KWin (kwin_wayland --virtual, one
# screen of 1280 x 800), as a user of its own on a private bus: it starts; a
# manual chart run covers the screen (KWin's own word, from a script it
# runs: the window's place, size and full-screen state; and KWin's
# screenshots); the space bar asks the leave question over the chart and
# Escape keeps the run, Tab, Return leave; the idle
# time comes through ext-idle-notify-v1 (the protocol messages read), grows
# without input and is 0 again after a key. KWin has no input devices here:
# keys and clicks go through its fake input protocol (kwinfake).
# Exits 77 (skipped) where KWin cannot start, saying why.
#   e2e_kwin.sh <program folder> <kwinfake> <wayland_idle_probe> <kwinshot> <wayland_probe>
source "$(dirname "$0")/waylandsession.sh"
FAKE=${2:?kwinfake}
IDLE_PROBE=${3:?wayland_idle_probe}
SHOT=${4:?kwinshot}
PROBE=${5:?wayland_probe}

skip() { echo "SKIP: $*"; exit 77; }

start_bus
# Debian gives kwin_wayland a file capability (to raise its own limits),
# which a container without that capability refuses to run: a plain copy
# runs without it.
cp /usr/bin/kwin_wayland "$WORK/kwin_wayland" 2>/dev/null || cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
# OpenGL compositing (Mesa's software renderer where there is no GPU), which
# KWin's screenshots need. The test's helpers are allowed KWin's restricted
# interfaces (fake input, screenshots), which KWin otherwise offers only to
# the programs whose desktop entries ask for them.
(unset QT_QPA_PLATFORM DISPLAY
 exec env QT_LOGGING_RULES="kwin_scripting=true" KWIN_COMPOSE=O2 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
   KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
   "$WORK/kwin_wayland" --virtual --width 1280 --height 800 --socket wayland-kwin \
   --no-lockscreen --no-global-shortcuts --no-kactivities) >"$WORK/kwin.log" 2>&1 &
KWIN_PID=$!
PIDS+=("$KWIN_PID")
n=0
until [[ -S "$WORK/run/wayland-kwin" ]] && dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; do
  kill -0 "$KWIN_PID" 2>/dev/null || skip "KWin did not start: $(tail -n5 "$WORK/kwin.log")"
  sleep 0.2; n=$((n + 1))
  ((n < 75)) || skip "KWin did not start within 15 s: $(tail -n5 "$WORK/kwin.log")"
done
export WAYLAND_DISPLAY=wayland-kwin
"$FAKE" globals >"$WORK/globals"
grep -q '^org_kde_kwin_fake_input ' "$WORK/globals" || fail "KWin offers no fake input to the test: $(tr '\n' ' ' <"$WORK/globals")"

# The program's windows, as KWin sees them: one line each,
# "<class> <x>,<y> <width>x<height> full <true|false>".
# Each asks KWin to run a script of its own (numbered in a file: the
# function runs in subshells).
windows() {
  local script
  script=$(($(cat "$WORK/scripts" 2>/dev/null || echo 0) + 1))
  echo "$script" >"$WORK/scripts"
  cat >"$WORK/list$script.js" <<JS
workspace.clientList().forEach(function (c) {
    print("window$script " + c.resourceClass + " " + c.frameGeometry.x + "," + c.frameGeometry.y + " "
          + c.frameGeometry.width + "x" + c.frameGeometry.height + " full " + c.fullScreen);
});
JS
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
    string:"$WORK/list$script.js" string:"list$script" >/dev/null
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
  sleep 0.3
  grep -o "window$script example.quellmor.Quellmor .*" "$WORK/kwin.log" | cut -d' ' -f2- || true
}
chart_shown() { windows | grep -qx 'example.quellmor.Quellmor 0,0 1280x800 full true'; }
main_shown() { windows | grep -q 'full false'; }
key() { "$FAKE" key "$@"; }
shot() { "$SHOT" "$WORK/$1.png" || fail "KWin took no screenshot"; }
# Pixels of a rectangle that differ between two screenshots; the middle of
# the screen is 640 x 400 around its centre.
differ() { "$PROBE" differ "$WORK/$1.png" "$WORK/$2.png" "$3" "$4" "$5" "$6"; }
middle_differs() { differ "$1" "$2" 320 200 640 400; }

make_program_copy
(cd "$WORK/app" && WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland exec ./quellmor) >"$WORK/program.log" 2>&1 &
PIDS+=($!)
wait_until main_shown || fail "the main window did not appear: $(windows); $(tail -n5 "$WORK/program.log")"
echo "main window: $(windows)"
# The idle time from ext-idle-notify-v1, KWin offering both.
grep -q '^ext_idle_notifier_v1 ' "$WORK/globals" || fail "KWin offers no ext-idle-notify-v1"
grep -q 'ext_idle_notifier_v1@[0-9]*\.get_idle_notification' "$WORK/program.log" \
  || fail "the program did not ask ext-idle-notify-v1 for the idle time"
grep -q 'org_kde_kwin_idle@[0-9]*\.get_idle_timeout' "$WORK/program.log" \
  && fail "the program asked org_kde_kwin_idle too"
echo "idle time through ext-idle-notify-v1"

# 手动模式, where KWin placed the main window (centred).
read -r x y < <(windows | awk '$5 == "false" {split($2, p, ","); print p[1], p[2]}')
shot before
"$FAKE" click $((x + 472)) $((y + 161))
wait_until chart_shown || fail "the chart does not cover the screen: $(windows)"
echo "chart: $(windows)"
sleep 1
shot chart
# Nearly every pixel is other than before (a few may match).
c=$(differ before chart 0 0 1280 800)
echo "$c of 1024000 pixels changed"
((c > 950000)) || fail "the chart does not cover the screen: $c pixels changed"

# Space asks; Escape keeps the run; space, Tab, Return leave.
KEY_ESC=1 KEY_TAB=15 KEY_ENTER=28 KEY_SPACE=57
key $KEY_SPACE
sleep 0.5
shot asked
(($(middle_differs chart asked) > 1000)) || fail "the space bar showed no question over the chart"
key $KEY_ESC
sleep 0.5
shot kept
(($(middle_differs chart kept) == 0)) || fail "Escape did not close the question"
chart_shown || fail "Escape at the question ended the run: $(windows)"
key $KEY_SPACE
sleep 0.5
shot asked2
(($(middle_differs chart asked2) > 1000)) || fail "the space bar showed no question the second time"
key $KEY_TAB $KEY_ENTER
wait_until eval '! chart_shown' || fail "space, Tab, Return did not leave the run: $(windows)"
main_shown || fail "the main window did not come back: $(windows)"
echo "left by keys: $(windows)"

# The idle time as the program reads it: past 13 s without input, 0 within
# half a second of a key.
: >"$WORK/probe.log"
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$IDLE_PROBE" >"$WORK/probe.log" 2>"$WORK/probe.debug" &
PIDS+=($!)
last_idle() { grep '^idle ' "$WORK/probe.log" | tail -n1 | cut -d' ' -f2; }
wait_until grep -q '^idle ' "$WORK/probe.log" || fail "the probe read no idle time: $(cat "$WORK/probe.log")"
grep -q 'ext_idle_notifier_v1@[0-9]*\.get_idle_notification' "$WORK/probe.debug" || fail "the probe did not use ext-idle-notify-v1"
n=0
until (($(last_idle) >= 13)); do
  sleep 0.5; n=$((n + 1))
  ((n < 60)) || fail "the idle time did not pass 13 s without input: $(tail -n3 "$WORK/probe.log")"
done
echo "idle without input: $(last_idle) s"
key 42 # left shift
sleep 0.5
(($(last_idle) == 0)) || fail "the idle time half a second after input reads $(last_idle) s"
echo "input: idle time 0 again"
echo "1 passed, 0 failed"
