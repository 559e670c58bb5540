#!/usr/bin/env bash
# The real program in a notification area (openbox + trayer): the tray menu's
# "暂停提醒" > "30 分钟" pauses the reminders and keeps the pause in
# config.ini; a program started again within the pause offers "恢复提醒",
# which ends it. The menu is walked with the keyboard, as a user can: a
# disabled "恢复提醒" would be skipped, and the walk would land on "关于".
source "$(dirname "$0")/xsession.sh"

CLASS=quellmor
menu_open() { [[ -n "$(find_popup_menus "$CLASS")" ]]; }
pause_until() { awk -F= '/^pauseuntil=/{print $2}' "$WORK/app/config.ini" | tr -d '\r'; }
# A pause is stored: a moment other than the "none" of the installed file.
paused() { local p; p=$(pause_until); [[ -n "$p" && "$p" != "2013/1/1 0:00:00" ]]; }
not_paused() { ! paused; }
about_open() { [[ -n "$(xdotool search --onlyvisible --name "^关于" 2>/dev/null)" ]]; }

# Opens the tray menu with a right click, then types the keys.
menu_keys() {
  local icon=$1 n=0
  shift
  until menu_open; do
    click_tray_icon "$icon" 3
    wait_seconds 5 menu_open && break
    n=$((n + 1)); ((n < 3)) || fail "right click on the tray icon opened no menu"
  done
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
}

make_program_copy
start_x 1280x1024
start_wm
start_tray_host

start_program sys
icon=$(wait_tray_icon) || fail "no tray icon: $(cat "$WORK/program.log")"
sleep 1
# (A program folder from before the pause existed has no such key at all.)
not_paused || fail "a fresh program has a pause: $(pause_until)"

# Menu: 显示|隐藏, 开始远眺, 设置, 用眼记录, 暂停提醒 >, (恢复提醒 disabled), 关于, ...
before=$(date +%s)
menu_keys "$icon" Down Down Down Down Down Right Return
wait_seconds 5 paused || fail "choosing 30 分钟 stored no pause"
after=$(date +%s)
until_s=$(date -d "$(pause_until | sed 's|/|-|g')" +%s) || fail "stored pause is no date: $(pause_until)"
((until_s >= before + 1800 - 1 && until_s <= after + 1800 + 1)) || fail "pause until $(pause_until) is not 30 minutes ahead"
echo "paused until $(pause_until)"

# Started again within the pause: it holds, and 恢复提醒 is on offer.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
start_program sys
icon=$(wait_tray_icon) || fail "no tray icon after the restart: $(cat "$WORK/program.log")"
sleep 1
menu_keys "$icon" Down Down Down Down Down Down Return
wait_seconds 5 not_paused \
  || fail "恢复提醒 after a restart did not end the pause (about box open: $(about_open && echo yes || echo no))"
about_open && fail "the walk reached 关于: 恢复提醒 was not offered"
kill -0 "$PROGRAM_PID" || fail "the program ended"

echo "1 passed, 0 failed"
