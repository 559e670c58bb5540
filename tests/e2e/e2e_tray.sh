#!/usr/bin/env bash
# The real program with a notification area (openbox + trayer on a private X
# server): its icon appears; a left click hides the main window and the next
# one shows it again; a right click opens the tray menu, whose last item
# "退出" ends the program with its run time written; started with "sys" only
# the icon appears, and a left click brings the main window; with the window
# away again, a middle click starts a chart run and leaves the window away.
source "$(dirname "$0")/xsession.sh"

TITLE="Quellmor电脑版"
CLASS=quellmor

main_shown() {
  local id
  id=$(find_main_window "$TITLE")
  [[ -n "$id" ]] && window_shown "$id"
}
main_not_shown() { ! main_shown; }
menu_open() { [[ -n "$(find_popup_menus "$CLASS")" ]]; }
no_tray_icon() { [[ -z "$(find_tray_icon)" ]]; }
tray_icon_count() { tray_icons | wc -l; }

# Clicks the icon and waits for the state a predicate tests. A click can be
# lost while the icon is still being embedded, so when the state has not come
# after a few seconds, and still has not, the click is made once more; a
# toggle seen late would show up as a failure of the next step, not pass.
click_until() {
  local icon=$1 button=$2
  shift 2
  click_tray_icon "$icon" "$button"
  wait_seconds 6 "$@" && return 0
  "$@" && return 0
  echo "state not reached after a click; clicking once more"
  click_tray_icon "$icon" "$button"
  wait_seconds 10 "$@"
}

make_program_copy
start_x 1280x1024
start_wm
start_tray_host
sed -i 's/^alltime=.*/alltime=0/' "$WORK/app/config.ini"

# --- A normal start: the window and the icon -----------------------------
start_program
icon=$(wait_tray_icon) || fail "tray icon did not appear: $(cat "$WORK/program.log")"
echo "tray icon $icon"
wait_seconds 20 main_shown || fail "main window did not appear"
win=$(find_main_window "$TITLE")
echo "main window $win"

# A left click on the icon hides the shown window; the program keeps running.
click_until "$icon" 1 window_gone "$win" || fail "left click on the tray icon did not hide the main window"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "program ended when hidden to the tray"
[[ $(tray_icon_count) == 1 ]] || fail "expected one tray icon while hidden, found $(tray_icon_count)"

# The next left click shows it again, restored.
click_until "$icon" 1 window_shown "$win" || fail "second left click did not show the main window"
sleep 1
window_shown "$win" || fail "main window went away again after being shown from the tray"

# A right click opens the tray menu and leaves the window as it was.
click_until "$icon" 3 menu_open || fail "right click on the tray icon opened no menu"
menu=$(find_popup_menus "$CLASS" | head -n1)
read -r mw mh < <(xwininfo -id "$menu" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
echo "tray menu $menu ${mw}x${mh}"
((mh > 60)) || fail "tray menu is ${mw}x${mh}, too small for its seven entries"
window_shown "$win" || fail "right click changed the main window"

# Its last item "退出" fills the bottom row: choosing it ends the program.
xdotool mousemove --window "$menu" $((mw / 2)) $((mh - 12))
sleep 0.3
xdotool click 1
if ! wait_seconds 8 process_ended "$PROGRAM_PID"; then
  menu_open || fail "choosing the menu's last item neither ended the program nor left the menu open"
  echo "program still running with the menu open; choosing the last item once more"
  xdotool mousemove --window "$menu" $((mw / 2)) $((mh - 12)) click 1
  wait_seconds 10 process_ended "$PROGRAM_PID" || fail "choosing \"退出\" in the tray menu did not end the program"
fi
wait "$PROGRAM_PID" 2>/dev/null || true
grep -q "^alltime=[1-9]" "$WORK/app/config.ini" \
  || fail "program end did not add its run time: $(grep alltime "$WORK/app/config.ini")"
wait_seconds 5 no_tray_icon || fail "tray icon still in the panel after the program ended"

# --- Started with "sys": only the icon -------------------------------------
start_program sys
icon=$(wait_tray_icon) || fail "started with sys, no tray icon appeared: $(cat "$WORK/program.log")"
echo "tray icon $icon (sys)"
# The window must stay away for a while after the icon came, not just at first.
for _ in $(seq 15); do
  main_not_shown || fail "started with sys, the main window is shown"
  sleep 0.2
done
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "program started with sys has ended"

click_until "$icon" 1 main_shown || fail "started with sys, a left click on the tray icon did not show the main window"
win=$(find_main_window "$TITLE")
sleep 1
window_shown "$win" || fail "main window went away again after the first left click"
[[ $(tray_icon_count) == 1 ]] || fail "expected one tray icon, found $(tray_icon_count)"

# --- A middle click: a chart run now, the main window left away ----------
click_until "$icon" 1 window_gone "$win" || fail "a left click did not hide the main window again"
click_until "$icon" 2 chart_shown || fail "a middle click on the tray icon started no chart run"
main_not_shown || fail "a middle click on the tray icon showed the main window"
chart_logged() { grep -q "^startshow=" "$WORK/app/config.ini" && ! grep -q "^startshow=2013/1/1 " "$WORK/app/config.ini"; }
wait_seconds 5 chart_logged || fail "the chart run's start was not logged: $(grep startshow "$WORK/app/config.ini")"
echo "a middle click started a chart run with the main window away"

echo "1 passed, 0 failed"
