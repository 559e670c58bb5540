#!/usr/bin/env bash
# The corner windows keep off the panel: the real program under openbox on a
# private X server, its notification area a panel at the top of the screen
# that reserves its height (a strut, which the window manager takes out of
# the work area). The reminder pop-up comes in the top-right corner below
# the panel, never over it; then with the panel at the bottom, above it.
# The program's clock runs 60 times fast: the hour passes in a minute. It
# starts as at log-in ("sys"), in the tray.
#   e2e_corner.sh <program folder>
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/remindsession.sh"

make_program_copy
set_settings nexts=1 micromin=0 autohide=False
start_x 1280x1024
start_session_bus
start_wm

PANEL=40
popup_place() {
  local popup
  popup=$(xdotool search --onlyvisible --name "^${POPUP}\$" | head -n1)
  xwininfo -id "$popup" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'
}

for edge in top bottom; do
  trayer --edge "$edge" --align right --widthtype pixel --width 200 --heighttype pixel --height "$PANEL" \
    --SetDockType true --SetPartialStrut true --transparent false >"$WORK/trayer.log" 2>&1 &
  panel=$!
  PIDS+=("$panel")
  wait_seconds 10 bash -c "xprop -root _NET_WORKAREA | grep -q ', $PANEL\\|, $((1024 - PANEL))'" ||
    fail "the panel at the $edge reserved nothing: $(xprop -root _NET_WORKAREA)"
  keep_working &
  worker=$!
  PIDS+=("$worker")
  (cd "$WORK/app" && LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED" exec ./quellmor sys) >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
  wait_tray_icon >/dev/null || fail "no tray icon: $(cat "$WORK/program.log")"
  wait_seconds $((DUE + 60)) popup_shown || fail "no reminder with the panel at the $edge: $(cat "$WORK/program.log")"
  sleep 1 # settled, from its second tick
  read -r x y w h < <(popup_place)
  echo "panel at the $edge: the pop-up at $x,$y, ${w}x$h"
  ((x + w <= 1280 && x + w >= 1280 - 40)) || fail "the pop-up is not at the right edge: $x,$y"
  if [[ "$edge" == top ]]; then
    ((y >= PANEL && y <= PANEL + 80)) || fail "the pop-up is not just below the top panel: $x,$y"
  else
    ((y + h <= 1024 - PANEL && y + h >= 1024 - PANEL - 80)) || fail "the pop-up is not just above the bottom panel: $x,$y"
  fi
  answer_not_now
  kill "$PROGRAM_PID" "$worker" "$panel"
  wait "$PROGRAM_PID" "$worker" "$panel" 2>/dev/null || true
done
echo "1 passed, 0 failed"
