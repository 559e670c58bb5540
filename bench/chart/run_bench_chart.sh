#!/bin/sh
# Runs bench_chart on private X servers of 1920x1080 and 2560x1600.
#   run_bench_chart.sh <build folder> [runs]
# Without Xvfb the offscreen platform is used with a screen of each size
# (nothing then reaches a real display server, so the figures are lower).
set -u
build=${1:?usage: run_bench_chart.sh <build folder> [runs]}
runs=${2:-15}
bench="$build/bench/chart/bench_chart"
app="$build/app"
[ -x "$bench" ] || { echo "no $bench; build the target bench_chart first" >&2; exit 1; }

free_display() {
    n=90
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

status=0
for size in 1920x1080 2560x1600; do
    echo "== $size"
    if command -v Xvfb >/dev/null 2>&1; then
        d=$(free_display)
        Xvfb ":$d" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
        xpid=$!
        i=0
        while [ ! -e "/tmp/.X11-unix/X$d" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
        DISPLAY=":$d" QT_QPA_PLATFORM=xcb "$bench" "$app" "$runs" || status=1
        kill "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
    else
        w=${size%x*}
        h=${size#*x}
        conf=$(mktemp)
        printf '{"screens":[{"name":"bench","x":0,"y":0,"width":%s,"height":%s,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}\n' "$w" "$h" >"$conf"
        QT_QPA_PLATFORM="offscreen:configfile=$conf" "$bench" "$app" "$runs" || status=1
        rm -f "$conf"
    fi
done
exit $status
