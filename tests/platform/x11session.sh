#!/usr/bin/env bash
# Runs a test binary on a private X server (Xvfb) with the openbox window
# manager, or with no window manager when the first argument is --no-wm.
#
#   x11session.sh [--no-wm] <test binary> [test arguments...]
wm=1
if [[ "${1:-}" == "--no-wm" ]]; then
  wm=0
  shift
fi
binary=${1:?test binary}
shift
source "$(dirname "$0")/../e2e/xsession.sh" "$(dirname "$binary")"
export HOME="$WORK" XDG_RUNTIME_DIR="$WORK"
chmod 700 "$WORK"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
start_x 1280x1024
if ((wm)); then
  start_wm
else
  export QUELLMOR_X11_NO_WM=1
fi
"$binary" "$@"
