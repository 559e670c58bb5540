#!/usr/bin/env bash
# Runs a test binary on a private X server (Xvfb) with the openbox window
# manager, or with no window manager when the first argument is --no-wm;
# --no-screen-saver (after it) starts the X server without its screen saver
# extension, as XWayland is.
#
#   x11session.sh [--no-wm] [--no-screen-saver] <test binary> [test arguments...]
wm=1
if [[ "${1:-}" == "--no-wm" ]]; then
  wm=0
  shift
fi
saver=1
if [[ "${1:-}" == "--no-screen-saver" ]]; then
  saver=0
  shift
fi
binary=${1:?test binary}
shift
source "$(dirname "$0")/../e2e/xsession.sh" "$(dirname "$binary")"
export HOME="$WORK" XDG_RUNTIME_DIR="$WORK"
chmod 700 "$WORK"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
if ((saver)); then
  start_x 1280x1024
else
  export QUELLMOR_X11_NO_SCREEN_SAVER=1
  exec 5>"$WORK/displayfd"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -extension MIT-SCREEN-SAVER >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  exec 5>&-
  n=0
  until [[ -s "$WORK/displayfd" ]]; do
    sleep 0.1; n=$((n + 1)); ((n < 100)) || fail "Xvfb did not start"
  done
  export DISPLAY=":$(head -n1 "$WORK/displayfd")"
fi
if ((wm)); then
  start_wm
else
  export QUELLMOR_X11_NO_WM=1
fi
"$binary" "$@"
