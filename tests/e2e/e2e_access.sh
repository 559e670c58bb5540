#!/usr/bin/env bash
# What a screen reader hears of the real program: on a private X server and
# a private session bus with the accessibility bus of its own
# (at-spi-bus-launcher), the program started with Qt's accessibility on; the
# names of its controls are read through AT-SPI (accessnames.py). Every
# control of the main window, the settings dialog (both pages) and the
# chart has a name; the LED figure reads as the index with its value; the
# settings lists say what they set; the chart says how to leave it. The
# settings dialog is opened from the keyboard alone.
source "$(dirname "$0")/xsession.sh"
# The reads below end early on a match (grep): under pipefail a reader cut
# off by it must not count as a failure, so each grep reads to the end.
READ="$(dirname "$0")/accessnames.py"
# Debian's Python, which has the AT-SPI client (python3-pyatspi), whatever
# python3 comes first on the path.
PY=/usr/bin/python3

TITLE="Quellmor电脑版"
LAUNCHER=/usr/libexec/at-spi-bus-launcher
[[ -x "$LAUNCHER" ]] || fail "needs $LAUNCHER: run scripts/setup.sh --test"

make_program_copy
start_x 1280x1024
start_wm

start_session_bus
# The accessibility bus and its registry, for this session only.
"$LAUNCHER" --launch-immediately >"$WORK/a11y.log" 2>&1 &
PIDS+=($!)
a11y_up() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
wait_seconds 10 a11y_up || fail "the accessibility bus did not start: $(cat "$WORK/a11y.log")"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program
wait_window "$TITLE" >/dev/null || fail "main window did not appear: $(cat "$WORK/program.log")"

tree() { "$PY" "$READ" tree "$1" >"$WORK/tree" 2>&1 || fail "cannot read $1: $(cat "$WORK/tree")"; }
has() { grep -qP "$1" "$WORK/tree" || fail "$2; read: $(cat "$WORK/tree")"; }
check() { "$PY" "$READ" check "$1" >"$WORK/check" 2>&1 || fail "$1: $(cat "$WORK/check")"; }

# The main window: the LED figure, 软件设置, the three buttons, every link.
tree "$TITLE"
has $'\tpush button\t今日用眼健康指数 [0-9]+\\.[0-9]%\t' "the LED figure does not read as the index"
has $'\t软件设置\t' "软件设置 has no name"
has $'\tpush button\t倒计时模式\t' "倒计时模式 has no name"
check "$TITLE"
echo "main window: every control named"

# 软件设置 from the keyboard: Tab until a screen reader hears it has the
# focus, then Enter.
win=$(wait_window "$TITLE")
xdotool windowactivate --sync "$win"
sleep 0.3
config_focused() { "$PY" "$READ" tree "$TITLE" 2>/dev/null | grep -P '\t软件设置\t[^\t]*\t.*\bfocused\b' >/dev/null; }
for _ in $(seq 30); do
  config_focused && break
  xdotool key --clearmodifiers Tab
  sleep 0.2
done
config_focused || fail "Tab never reached 软件设置: $("$PY" "$READ" tree "$TITLE")"
xdotool key --clearmodifiers Return
settings_open() { "$PY" "$READ" tree "$TITLE" 2>/dev/null | grep $'\tcombo box\t' >/dev/null; }
wait_seconds 10 settings_open || fail "Shift+Tab, Enter from 倒计时模式 did not open the settings"
tree "$TITLE"
has $'\tcombo box\t1\t提醒时间间隔（小时）\t' "the interval list does not say what it sets"
has $'\tcombo box\t5\tQuellmor持续时间（分钟）\t' "the length list does not say what it sets"
check "$TITLE"
"$PY" "$READ" press "$TITLE" "提醒方式" || fail "cannot press 提醒方式"
second_page() { "$PY" "$READ" tree "$TITLE" 2>/dev/null | grep -P '\tcombo box\t[^\t]+\t每日看图目标\t' >/dev/null; }
wait_seconds 10 second_page || fail "the second page's lists do not say what they set: $("$PY" "$READ" tree "$TITLE")"
tree "$TITLE"
for list in 离开键盘鼠标多久算休息 工作间隙远眺：间隔 工作间隙远眺：时长 "界面语言 Language"; do
  has '\tcombo box\t[^\t]+\t'"$list"'\t' "no list says it sets $list"
done
check "$TITLE"
echo "settings: every control named, the lists say what they set"

# Escape is 取 消: the dialog closes and the main window comes back.
xdotool key --clearmodifiers Escape
main_back() { "$PY" "$READ" tree "$TITLE" 2>/dev/null | grep $'\tpush button\t倒计时模式\t' >/dev/null; }
wait_seconds 10 main_back || fail "Escape did not close the settings"

# The chart says what it is and how to leave it.
"$PY" "$READ" press "$TITLE" "倒计时模式" || fail "cannot press 倒计时模式"
tree "远眺图"
has $'^0\t[^\t]+\t远眺图\t单击或按空格键，可提前退出\t' "the chart does not say how to leave it"
echo "chart: named, says how to leave it"

echo "1 passed, 0 failed"
