#!/usr/bin/env bash
# The real program natively on a headless GNOME Shell (one virtual monitor
# of 1280 x 800, no tray): its main window is shown and can be brought
# forward; a reminder, while the user is in another program, comes as GNOME
# Shell's own notification with the pop-up's choices, and 开始远眺 on it
# starts the chart, which covers the
# monitor; a minute without input under Mutter's idle monitor is a natural
# break: the user back, the reminder due meanwhile does not come; a manual
# run is left by the keyboard (Escape asks, Tab and Return leave); the next
# reminder comes while the user types in another program, and the typed
# line arrives whole; started with the session and no tray, the main window
# waits minimized and a second start brings it back.
# The shell runs in the test's own session bus, with a system bus of its own
# (it needs one to start) and its settings in a file; a small extension puts
# it in unsafe mode, which lets the test read the shell's windows and
# notifications (org.gnome.Shell.Eval), press a notification's button and
# type and click through a virtual keyboard and pointer, as a remote desktop
# does. The program's clock runs 120 times fast (libfaketime): an hour
# between reminders passes in 30 s; Mutter's idle time is real.
#   e2e_gnome.sh <program folder> <desktop_standin> <wayland_probe>
source "$(dirname "$0")/waylandsession.sh"
STANDIN=${2:?desktop_standin}
PROBE=${3:?wayland_probe}
# A failure keeps the screenshots and logs.
fail() {
  FAILED_SHOTS=1
  echo "FAIL: $*" >&2
  exit 1
}

find_faketime
APP_ID=example.quellmor.Quellmor
SPEED=120

# A system bus of the test's own: the shell asks it for logind and others,
# and does not start without one. Nothing answers there.
start_system_bus() {
  cat >"$WORK/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$WORK/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="*"/>
    <allow receive_type="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$WORK/system.conf" --fork --nopidfile --print-pid=3 3>"$WORK/system_bus.pid"
  PIDS+=("$(cat "$WORK/system_bus.pid")")
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/system_bus
}

# The shell's settings in a file: no welcome tour, and the extension that
# turns unsafe mode on.
settle_shell_settings() {
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
  cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'KEYS'
[org/gnome/shell]
enabled-extensions=['unsafe@quellmor.test']
welcome-dialog-last-shown-version='999'
KEYS
  local ext="$HOME/.local/share/gnome-shell/extensions/unsafe@quellmor.test"
  mkdir -p "$ext"
  cat >"$ext/metadata.json" <<'JSON'
{"uuid": "unsafe@quellmor.test", "name": "Unsafe mode for a test", "description": "Lets the test ask the shell.", "shell-version": ["43"]}
JSON
  cat >"$ext/extension.js" <<'JS'
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() { global.context.unsafe_mode = false; }
JS
  export GSETTINGS_BACKEND=keyfile
}

# JavaScript run in the shell; prints what it returns (a string without
# quotes).
shell_eval() {
  local out
  out=$(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1" 2>&1) || return 1
  if [[ "$out" != "(true, "* ]]; then
    echo "the shell answered $out" >&2
    return 1
  fi
  out=${out#"(true, '"}
  out=${out%"')"}
  out=${out#\"}
  out=${out%\"}
  printf '%s\n' "$out"
}

start_gnome() {
  start_system_bus
  settle_shell_settings
  XDG_SESSION_TYPE=wayland gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 \
    >"$WORK/shell.log" 2>&1 &
  PIDS+=($!)
  wait_until eval '[[ "$(shell_eval "String(global.context.unsafe_mode)")" == true ]]' \
    || fail "GNOME Shell did not start in unsafe mode: $(tail -n 20 "$WORK/shell.log")"
  WAYLAND_DISPLAY=$(cd "$WORK/run" && compgen -G 'wayland-[0-9]*' | grep -v lock | head -n1)
  export WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
  # The desktop as after log-in: no overview (asked again while the shell
  # still opens it), no notice of its own.
  wait_until eval '[[ "$(shell_eval "Main.overview.hide(); String(Main.overview.visible)")" == false ]]' \
    || fail "the overview stays"
  shell_eval "Main.messageTray.getSources().forEach(s => s.destroy()); 'ok'" >/dev/null
}

# A virtual keyboard and pointer in the shell, as a remote desktop makes
# them; their input counts for Mutter's idle monitor as a user's.
input_js='const Clutter = imports.gi.Clutter;
const seat = Clutter.get_default_backend().get_default_seat();
global.qlmKeys = global.qlmKeys || seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
global.qlmPointer = global.qlmPointer || seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
const t = () => GLib.get_monotonic_time();
const key = k => { global.qlmKeys.notify_keyval(t(), k, Clutter.KeyState.PRESSED);
                   global.qlmKeys.notify_keyval(t(), k, Clutter.KeyState.RELEASED); };'
press_key() { shell_eval "$input_js key(Clutter.KEY_$1); 'ok'" >/dev/null || fail "could not type $1"; }
click_at() {
  shell_eval "$input_js global.qlmPointer.notify_absolute_motion(t(), $1, $2);
    global.qlmPointer.notify_button(t(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
    global.qlmPointer.notify_button(t(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED); 'ok'" >/dev/null \
    || fail "could not click at $1,$2"
}
nudge_pointer() {
  shell_eval "$input_js global.qlmPointer.notify_relative_motion(t(), 3, 2); 'ok'" >/dev/null || fail "could not move the pointer"
}

# The program's windows, one line each: <minimized> <full screen>
# <showing> <focused> <x> <y> <width> <height> <title>
windows_js="global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() == '$APP_ID')
  .map(w => { const r = w.get_frame_rect();
              return [w.minimized, w.is_fullscreen(), w.showing_on_its_workspace(),
                      global.display.focus_window == w, r.x, r.y, r.width, r.height, w.get_title()].join(' '); })
  .join('|')"
windows() { shell_eval "$windows_js" | tr '|' '\n'; }
charts() { windows | awk '$2 == "true"'; }
main_window() { windows | awk '$2 == "false"' | head -n1; }
idle_ms() {
  gdbus call --session -d org.gnome.Mutter.IdleMonitor -o /org/gnome/Mutter/IdleMonitor/Core \
    -m org.gnome.Mutter.IdleMonitor.GetIdletime | sed -n 's/^(uint64 \([0-9]*\),)$/\1/p'
}
shot() {
  gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
    -m org.gnome.Shell.Screenshot.Screenshot false false "$WORK/$1.png" >/dev/null || fail "no screenshot $1"
}
differs() { "$PROBE" differ "$WORK/$1.png" "$WORK/$2.png" "$3" "$4" "$5" "$6"; }
# The notification the shell shows with that title: its button labels.
notification_buttons() {
  shell_eval "Main.messageTray.getSources().flatMap(s => s.notifications).filter(n => n.title == '$1')
    .map(n => n.actions.map(a => a.label).join(',')).join('|')"
}
press_notification_button() {
  shell_eval "const n = Main.messageTray.getSources().flatMap(s => s.notifications).find(n => n.title == '$1');
    const a = n ? n.actions.find(a => a.label == '$2') : null;
    if (a) { a.callback(); if (!n.resident) n.destroy(); }
    a ? 'pressed' : 'none'"
}

start_bus
shell_started=$SECONDS
start_gnome
echo "GNOME Shell $(gnome-shell --version | awk '{print $3}') up headless on $WAYLAND_DISPLAY in $((SECONDS - shell_started)) s"

# Every call to the notification service and the idle monitor, and the
# monitor's watches firing, as the bus carries them.
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
  "type='method_call',interface='org.gnome.Mutter.IdleMonitor'" \
  "type='signal',interface='org.gnome.Mutter.IdleMonitor'" >"$WORK/bus.log" 2>&1 &
PIDS+=($!)
bus_count() { grep -c "$1" "$WORK/bus.log" || true; }

make_program_copy
# A reminder an hour after the start, a break after a minute away, a chart
# of ten minutes (5 s here).
set_settings nexts=1 micromin=0 autohide=False lang=zh breakmin=1 delay=10
# Natively on Wayland, as Qt chooses by itself in a GNOME session.
(cd "$WORK/app" && unset QT_QPA_PLATFORM && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor) \
  >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
program_started=$SECONDS

# a. No tray here: the main window is shown, on the monitor, and can be
# brought forward.
wait_until eval '[[ "$(main_window | cut -d" " -f7)" -gt 0 ]]' \
  || fail "the main window did not appear: $(windows) $(cat "$WORK/program.log")"
read -r minimized full showing focused x y w h title <<<"$(main_window)"
[[ "$minimized $showing" == "false true" ]] || fail "the main window is not shown: $(main_window)"
((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 800)) || fail "the main window is off the monitor: $(main_window)"
shell_eval "$windows_js" >/dev/null
shell_eval "Main.activateWindow(global.get_window_actors().map(a => a.meta_window)
  .find(w => w.get_wm_class() == '$APP_ID')); 'ok'" >/dev/null
wait_until eval '[[ "$(main_window | cut -d" " -f4)" == true ]]' || fail "the main window cannot be brought forward: $(main_window)"
echo "a: no tray; the main window is shown at $x,$y (${w}x$h) and brought forward"

# The user goes on in another program, placed clear of the main window's
# buttons (as a user would put it) and brought forward as a click on it does.
QT_QPA_PLATFORM=wayland "$STANDIN" typist "$WORK/typed" >"$WORK/typist.log" 2>&1 &
PIDS+=($!)
typist_js="global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() == 'typist')"
wait_until eval '[[ "$(shell_eval "String(!!$typist_js)")" == true ]]' || fail "the other program did not open: $(cat "$WORK/typist.log")"
shell_eval "const w = $typist_js; w.move_frame(true, 800, 700); Main.activateWindow(w); 'ok'" >/dev/null
wait_until eval '[[ "$(shell_eval "String(global.display.focus_window == $typist_js)")" == true ]]' \
  || fail "the other program has not the keyboard"
# Not a notice of the shell's own in the way.
shell_eval "Main.messageTray.getSources().forEach(s => s.destroy()); 'ok'" >/dev/null
shot desktop

# b. The reminder, due half a minute after the start, comes as GNOME
# Shell's notification: the program's Notify on the bus, the shell's own
# notification with the pop-up's buttons.
TITLE=该让眼睛休息一下了
wait_until_s() { local s=$1; shift; local end=$((SECONDS + s)); until "$@"; do ((SECONDS < end)) || return 1; sleep 0.3; done; }
wait_until_s 45 eval '[[ -n "$(notification_buttons "$TITLE")" ]]' \
  || fail "no notification in the shell $((SECONDS - program_started)) s after the start: $(cat "$WORK/program.log")"
notify=$(grep -A14 'member=Notify' "$WORK/bus.log")
grep -q "string \"$TITLE\"" <<<"$notify" || fail "no Notify with the reminder on the bus"
grep -q "string \"$APP_ID\"" <<<"$notify" || fail "the notification has not the program's icon: $notify"
buttons=$(notification_buttons "$TITLE")
for label in 开始远眺 稍后提醒 不了下次吧; do
  [[ ",$buttons," == *",$label,"* ]] || fail "the shell's notification lacks $label: $buttons"
done
[[ -z "$(charts)" ]] || fail "a chart started before any choice"
echo "b: the reminder came as the shell's notification, $((SECONDS - program_started)) s after the start, with $buttons"

[[ "$(press_notification_button "$TITLE" 开始远眺)" == pressed ]] || fail "could not press 开始远眺 on the notification"
wait_until eval '[[ -n "$(charts)" ]]' || fail "开始远眺 on the notification did not start the chart: $(windows)"
# Full screen once the shell has placed it.
wait_until eval '[[ "$(charts | head -n1 | cut -d" " -f5-8)" == "0 0 1280 800" ]]' \
  || fail "the chart does not cover the monitor: $(charts)"
# The chart in front of everything, the shell's top bar too: the top and
# bottom strips and the middle differ from the desktop before (once drawn).
chart_on_shot() {
  local area
  shot chart
  for area in "0 0 1280 32" "0 768 1280 32" "320 200 640 400"; do
    # shellcheck disable=SC2086
    (($(differs desktop chart $area) > 1000)) || return 1
  done
}
wait_until chart_on_shot || fail "the screenshot shows no chart over the whole monitor"
echo "d: 开始远眺 on the notification started the chart; the screenshot shows it over the whole monitor"

# c. No input since the shell started: after a minute the idle monitor
# tells a break. The user back (the pointer moves), the reminder that would
# have been due half a minute after the chart does not come.
wait_until_s 20 eval '[[ -z "$(charts)" ]]' || fail "the ten-minute chart did not end"
chart_ended=$SECONDS
# Back in the other program (a window brought forward is no input): a
# reminder would come as a notification again. The main window comes back
# with the keyboard as the chart ends, maybe after a first try.
typist_focused() {
  shell_eval "Main.activateWindow($typist_js); 'ok'" >/dev/null
  sleep 0.3
  [[ "$(shell_eval "String(global.display.focus_window == $typist_js)")" == true ]]
}
wait_until typist_focused || fail "the other program has not the keyboard after the chart"
notices_before=$(grep -c 'member=Notify' "$WORK/bus.log")
wait_until_s 50 eval '(($(idle_ms) >= 63000))' || fail "the idle time did not pass a minute: $(idle_ms) ms"
idle_before=$(idle_ms)
nudge_pointer
wait_until eval '(($(idle_ms) < 2000))' || fail "the pointer's move did not end the idle time: $(idle_ms) ms"
back=$SECONDS
echo "c: idle ${idle_before} ms before the user came back, $((back - chart_ended)) s after the chart"
# Without the break, the next reminder came 30 s after the chart's end.
while ((SECONDS < chart_ended + 30 + 8)); do
  (($(grep -c 'member=Notify' "$WORK/bus.log") == notices_before)) || fail "a reminder came after a minute away: $(cat "$WORK/program.log"; grep -A12 "member=Notify" "$WORK/bus.log" | tail -n 40)"
  sleep 0.5
done
echo "c: the minute away counted as a break: no reminder in the $((SECONDS - back)) s after the return"
# Told by the monitor's watches, not by asking all the time: the idle
# length set as a watch, the return heard as one firing.
for member in AddIdleWatch AddUserActiveWatch WatchFired; do
  (($(bus_count "member=$member") > 0)) || fail "the program did not use the idle monitor's $member"
done
echo "c: the idle monitor asked $(bus_count member=GetIdletime) times in $((SECONDS - program_started)) s;" \
  "watches set $(bus_count member=AddIdleWatch) + $(bus_count member=AddUserActiveWatch), fired $(bus_count member=WatchFired)"

# d. A manual run, started by a click on 手动模式, is left by the keyboard:
# Escape asks over the chart, Escape again keeps it, Tab and Return leave.
read -r _ _ _ _ x y w h _ <<<"$(main_window)"
# The button's middle (416,144 109 x 35 in the 667 x 451 window), counted
# from the window's bottom-left: the title bar Qt draws above the content is
# left out, its thin border (3 px) kept.
click_at $((x + 3 + 416 + 54)) $((y + h - 3 - 451 + 161))
wait_until eval '[[ -n "$(charts)" ]]' || fail "a click on 手动模式 started no chart: $(windows)"
sleep 1
[[ "$(charts | cut -d' ' -f4)" == true ]] || fail "the chart has not the keyboard: $(windows)"
shot manual
press_key Escape
sleep 1
shot asked
(($(differs manual asked 320 200 640 400) > 1000)) || fail "Escape showed no question over the chart"
press_key Escape
sleep 1
shot kept
(($(differs manual kept 320 200 640 400) == 0)) || fail "Escape did not close the question"
[[ -n "$(charts)" ]] || fail "Escape on the question ended the run"
press_key Escape
sleep 1
press_key Tab
press_key Return
wait_until eval '[[ -z "$(charts)" ]]' || fail "Tab, Return did not leave the run: $(windows)"
echo "d: the manual run was left by the keyboard"
kill -0 "$PROGRAM_PID" || fail "the program ended"

# f. The next reminder, half a minute after the run, while the user types
# in the other program: the notification comes and the typed line arrives
# whole, the other program keeping the keyboard throughout.
wait_until typist_focused || fail "the other program has not the keyboard after the manual run"
notices_before=$(grep -c 'member=Notify' "$WORK/bus.log")
wait_until_s 45 eval '(($(grep -c "member=Notify" "$WORK/bus.log") > notices_before))' \
  || fail "no reminder came after the manual run"
wait_until eval '[[ -n "$(notification_buttons "$TITLE")" ]]' || fail "the reminder is not shown in the shell"
line_keys="$(for c in r e s t space l a t e r Return; do printf 'Clutter.KEY_%s, ' "$c"; done)"
shell_eval "$input_js [$line_keys].forEach(k => key(k)); 'ok'" >/dev/null || fail "could not type the line"
wait_until test -s "$WORK/typed" || fail "the other program received no line while the reminder came"
[[ "$(cat "$WORK/typed")" == "rest later" ]] || fail "the other program received \"$(cat "$WORK/typed")\", not \"rest later\""
[[ "$(shell_eval "String(global.display.focus_window == $typist_js)")" == true ]] \
  || fail "the other program lost the keyboard to the reminder: $(windows)"
[[ -z "$(charts)" ]] || fail "the typed line started a chart"
echo "f: a line typed while the reminder came arrived whole in the other program"

# e. Started with the session ("sys") and no tray to wait in, the main
# window waits minimized; a second start (what the application menu does)
# brings it back, whole and in front, although Wayland lets no program
# restore a minimized window: it comes back as a new one.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
wait_until eval '[[ -z "$(windows)" ]]' || fail "the program's windows stayed after its end: $(windows)"
(cd "$WORK/app" && unset QT_QPA_PLATFORM && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor sys) \
  >"$WORK/program-sys.log" 2>&1 &
PROGRAM_PID=$!
PIDS+=("$PROGRAM_PID")
wait_until eval '[[ "$(main_window | cut -d" " -f1)" == true ]]' \
  || fail "started with the session and no tray, the main window does not wait minimized: $(windows) $(cat "$WORK/program-sys.log")"
echo "e: started with the session and no tray, the main window waits minimized"
(cd "$WORK/app" && unset QT_QPA_PLATFORM && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" ./quellmor) \
  >"$WORK/second-start.log" 2>&1 || fail "the second start failed: $(cat "$WORK/second-start.log")"
wait_until eval '[[ "$(main_window | cut -d" " -f1-4)" == "false false true true" ]]' \
  || fail "a second start did not bring the minimized main window back in front: $(windows)"
[[ "$(windows | wc -l)" == 1 ]] || fail "more than the main window after the second start: $(windows)"
echo "e: a second start brought it back, shown and in front"
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "1 passed, 0 failed ($((SECONDS - shell_started)) s)"
