#!/bin/sh
# Runs bench_history on a private X server of 1920x1080.
#   run_bench_history.sh <build folder> [opens]
# Without Xvfb the offscreen platform is used (nothing then reaches a display
# server, so the window figures are lower).
set -u
build=${1:?usage: run_bench_history.sh <build folder> [opens]}
opens=${2:-15}
bench="$build/bench/history/bench_history"
app="$build/app"
[ -x "$bench" ] || { echo "no $bench; build the target bench_history first" >&2; exit 1; }

if command -v Xvfb >/dev/null 2>&1; then
    d=90
    while [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ]; do d=$((d + 1)); done
    Xvfb ":$d" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    i=0
    while [ ! -e "/tmp/.X11-unix/X$d" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
    DISPLAY=":$d" QT_QPA_PLATFORM=xcb "$bench" "$app" "$opens"
    status=$?
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
    exit $status
fi
QT_QPA_PLATFORM=offscreen "$bench" "$app" "$opens"
