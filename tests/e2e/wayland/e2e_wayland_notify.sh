#!/usr/bin/env bash
# A reminder on a Wayland desktop without a notification area (headless
# sway, the program native): the main window is open behind another program
# the user types into. The reminder comes as the desktop's notification (a
# stand-in server on the private session bus) with the pop-up's choices and
# the program's icon; no window of the program's comes up or takes a key,
# the typed line arrives whole. Choosing 开始远眺 on the notification starts
# the chart on both screens. The program's clock runs 60 times fast
# (libfaketime): the hour to the reminder passes in a minute.
# With QUELLMOR_E2E_PLATFORM=xwayland, the program runs on the X platform
# under sway's XWayland, as an X11-only program does on a Wayland desktop:
# the reminder takes the same path (sway's X window manager would give the
# keyboard to any window it maps), and 稍后提醒 is chosen on it.
#   e2e_wayland_notify.sh <program folder> <desktop_standin> <wayland_probe>
source "$(dirname "$0")/waylandsession.sh"
STANDIN=${2:?desktop_standin}
PROBE=${3:?wayland_probe}
MODE=${QUELLMOR_E2E_PLATFORM:-native}

find_faketime

start_bus
make_program_copy
set_settings nexts=1 micromin=0 autohide=False lang=zh
start_notification_standin "$STANDIN"
if [[ "$MODE" == xwayland ]]; then
  start_sway force
  swaymsg -q exec "echo \$DISPLAY >$WORK/display"
  wait_until test -s "$WORK/display" || fail "sway started no XWayland: $(cat "$WORK/sway.log")"
  (cd "$WORK/app" && DISPLAY=$(cat "$WORK/display") QT_QPA_PLATFORM=xcb LD_PRELOAD="$FAKETIME_LIB" \
    FAKETIME="+0 x60" exec ./quellmor) >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
  OURS=quellmor # an X window's class
else
  start_sway
  start_program_fast
  OURS=example.quellmor.Quellmor
fi

views() { swaymsg -t get_tree -r | "$PROBE" views; }
ours() { views | awk -v id="$OURS" '$3 == id'; }
charts() { views | awk '$2 == 1 && $3 == "example.quellmor.Quellmor" {print $1}' | sort | tr '\n' ' '; }
wait_until eval '[[ -n "$(ours)" ]]' || fail "the main window did not appear: $(cat "$WORK/program.log")"
started=$SECONDS

# The other program, which sway gives the keyboard as it opens.
QT_QPA_PLATFORM=wayland "$STANDIN" typist "$WORK/typed" >"$WORK/typist.log" 2>&1 &
PIDS+=($!)
wait_until eval 'views | grep -q " typist$"' || fail "the other program did not open: $(views)"
sleep 1

notified() { grep -q "该让眼睛休息一下了" "$WORK/notices/shown" 2>/dev/null; }
line=""
n=0
until notified; do
  ((SECONDS - started < 100)) || fail "no notification within 100 s: $(cat "$WORK/program.log")"
  wtype -s 300 "w$n "
  line+="w$n "
  n=$((n + 1))
done
for word in after the reminder; do
  wtype -s 300 "$word "
  line+="$word "
done
wtype -s 300 -k Return
wait_until test -s "$WORK/typed" || fail "the other program received no line"
[[ "$(cat "$WORK/typed")" == "$line" ]] || fail "the other program received \"$(cat "$WORK/typed")\", not \"$line\""
echo "the typed line arrived whole"

notice=$(grep "该让眼睛休息一下了" "$WORK/notices/shown" | tail -n1)
[[ "$notice" == *" example.quellmor.Quellmor "* ]] || fail "the notification has not the program's icon: $notice"
for button in default=打开主窗口 start=开始远眺 later=稍后提醒 skip=不了下次吧; do
  [[ "$notice" == *" $button"* ]] || fail "the notification lacks $button: $notice"
done
[[ "$(ours | wc -l)" == 1 ]] || fail "a window of the program's came with the reminder: $(views)"
[[ -z "$(charts)" ]] || fail "a chart started before any choice"
echo "the reminder came as a notification: $notice"

if [[ "$MODE" == xwayland ]]; then
  echo later >"$WORK/notices/choose"
  wait_until eval '! grep -q "该让眼睛休息一下了" <(tail -n1 "$WORK/notices/shown")' || true
  sleep 1
  [[ "$(ours | wc -l)" == 1 ]] || fail "a window of the program's came after 稍后提醒: $(views)"
  echo "稍后提醒 on the notification: no window came"
else
  echo start >"$WORK/notices/choose"
  wait_until eval '[[ "$(charts)" == "HEADLESS-1 HEADLESS-2 " ]]' || fail "开始远眺 did not start the chart: $(views)"
  echo "开始远眺 on the notification started the chart on both screens"
fi
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "1 passed, 0 failed"
