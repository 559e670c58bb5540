#!/usr/bin/env bash
# The windows under a real window manager (openbox) with a tray: each asks
# only for the title-bar buttons it has, the dialogs are centred by their
# outer frame, a minimized settings dialog or about box comes back through
# the tray menu, and the reminder pop-up opens without taking the keyboard.
#   e2e_windows.sh <program folder> <tst_startboxform binary>
source "$(dirname "$0")/xsession.sh"
POPUP_TEST=${2:?tst_startboxform binary}

TITLE="Quellmor电脑版"
CLASS=quellmor
# Places in the tray menu, counted by the Down key from the top (a disabled
# entry such as 恢复提醒 while nothing is paused is passed over).
SETTINGS_ENTRY=3 # 显示|隐藏, 开始远眺, 设置
ABOUT_ENTRY=6    # ..., 用眼记录, 暂停提醒, 关于

# The program's mapped top-level window with this title and client size.
window_sized() {
  local title=$1 size=$2 id
  for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true); do
    xwininfo -id "$id" | awk -v s="$size" '/Width:/{w=$2} /Height:/{h=$2} END{exit !(w "x" h == s)}' && { echo "$id"; return 0; }
  done
  return 1
}

# Motif decoration bits the window asks for: 0x20 minimize, 0x40 maximize.
decorations() { xprop -id "$1" _MOTIF_WM_HINTS | awk -F', ' '{print $3}'; }
asks_for() { (( ($(decorations "$1") & $2) != 0 )); }

# The outer frame's centre against the work area's, within a pixel.
centred_by_frame() {
  local id=$1 x y w h l r t b
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  local -a area
  read -r -a area < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  local cx=$(( (x - l) * 2 + w + l + r )) cy=$(( (y - t) * 2 + h + t + b ))
  local ax=$(( area[0] * 2 + area[2] )) ay=$(( area[1] * 2 + area[3] ))
  echo "frame centre*2 $cx,$cy; work area centre*2 $ax,$ay"
  (( cx - ax <= 2 && ax - cx <= 2 && cy - ay <= 2 && ay - cy <= 2 ))
}

# Opens the tray menu and chooses its entry number n (1 = the first) by
# keyboard, which does not depend on the menu's pixel layout.
choose_tray_entry() {
  local icon=$1 n=$2 i
  click_tray_icon "$icon" 3
  wait_seconds 5 menu_open || { click_tray_icon "$icon" 3; wait_seconds 5 menu_open || return 1; }
  for ((i = 0; i < n; i++)); do xdotool key Down; done
  xdotool key Return
}
menu_open() { [[ -n "$(find_popup_menus "$CLASS")" ]]; }

make_program_copy
start_x 1280x1024
start_wm
start_tray_host
start_program
icon=$(wait_tray_icon) || fail "no tray icon: $(cat "$WORK/program.log")"
main=$(wait_window "$TITLE") || fail "main window did not appear"

# The main window: minimize, no maximize.
asks_for "$main" 0x20 || fail "the main window asks for no minimize button"
! asks_for "$main" 0x40 || fail "the main window asks for a maximize button"

# The settings dialog, from LabConfig: no minimize, no maximize; centred.
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
xdotool mousemove $((x + 600)) $((y + 100)) click 1
wait_seconds 10 window_sized "$TITLE" 659x443 >/dev/null || fail "LabConfig opened no settings dialog"
settings=$(window_sized "$TITLE" 659x443)
! asks_for "$settings" 0x20 || fail "the settings dialog asks for a minimize button"
! asks_for "$settings" 0x40 || fail "the settings dialog asks for a maximize button"
wait_seconds 3 centred_by_frame "$settings" || fail "the settings dialog is not centred by its frame: $(centred_by_frame "$settings")"

# Minimized all the same (the window manager offers it): 设置 brings it back.
xdotool windowminimize "$settings"
wait_seconds 5 window_gone "$settings" || fail "the settings dialog did not minimize"
choose_tray_entry "$icon" "$SETTINGS_ENTRY" || fail "the tray menu did not open"
wait_seconds 10 window_shown "$settings" || fail "设置 did not bring the minimized settings dialog back"
xdotool windowactivate --sync "$settings" key --clearmodifiers alt+F4
wait_seconds 10 window_gone "$settings" || fail "the settings dialog did not close"

# The about box: no buttons of its own; centred; back from minimized by 关于.
choose_tray_entry "$icon" "$ABOUT_ENTRY" || fail "the tray menu did not open"
about=$(wait_window "关于Quellmor电脑版") || fail "关于 opened no about box"
! asks_for "$about" 0x20 || fail "the about box asks for a minimize button"
! asks_for "$about" 0x40 || fail "the about box asks for a maximize button"
wait_seconds 3 centred_by_frame "$about" || fail "the about box is not centred by its frame: $(centred_by_frame "$about")"
xdotool windowminimize "$about"
wait_seconds 5 window_gone "$about" || fail "the about box did not minimize"
choose_tray_entry "$icon" "$ABOUT_ENTRY" || fail "the tray menu did not open"
wait_seconds 10 window_shown "$about" || fail "关于 did not bring the minimized about box back"

# The reminder pop-up leaves the keyboard with the window the user types in.
(cd "$WORK" && QT_QPA_PLATFORM=xcb QUELLMOR_TEST_DATA="$APP_SOURCE" "$POPUP_TEST" opensWithoutTakingTheKeyboard) \
  >"$WORK/popup.log" 2>&1 || fail "pop-up activation: $(cat "$WORK/popup.log")"
grep -q "^PASS   : .*opensWithoutTakingTheKeyboard" "$WORK/popup.log" || fail "pop-up test did not run: $(cat "$WORK/popup.log")"
echo "1 passed, 0 failed"
