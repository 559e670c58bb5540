#!/usr/bin/env bash
# Runs bench_chart on private X servers: one screen of 1920x1080, 2560x1600
# and 3840x2160, and two screens (2560x1600 and 1920x1080 side by side, two
# RandR monitors on one X screen). For each it starts the benchmark several
# times, each a fresh process, and prints the median of the first runs and of
# the later runs' medians.
#   run_bench_chart.sh <build folder> [processes] [later runs]
# Without Xvfb the offscreen platform is used with screens of each size
# (nothing then reaches a real display server, so the figures are lower).
set -u
build=${1:?usage: run_bench_chart.sh <build folder> [processes] [later runs]}
processes=${2:-5}
runs=${3:-10}
bench="$build/bench/chart/bench_chart"
app="$build/app"
[ -x "$bench" ] || { echo "no $bench; build the target bench_chart first" >&2; exit 1; }

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One configuration: a name, the X screen size, and the monitors as
# "WxH+X+Y" (the first is the primary); none for a plain screen.
measure() {
  local name=$1 size=$2
  shift 2
  local out firsts=() laters=() growth=() line xpid wdir
  echo "== $name"
  for ((p = 0; p < processes; p++)); do
    if command -v Xvfb >/dev/null 2>&1; then
      wdir=$(mktemp -d)
      exec 5>"$wdir/displayfd"
      # -noreset: monitors set with xrandr live only while the server does
      # not reset, which it does when its last client leaves.
      Xvfb -displayfd 5 -noreset -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
      xpid=$!
      exec 5>&-
      local n=0
      until [ -s "$wdir/displayfd" ] || [ $n -ge 100 ]; do sleep 0.05; n=$((n + 1)); done
      local display=":$(head -n1 "$wdir/displayfd")"
      # A real display has shown something before: the server's own
      # picture of the screen is in memory already, as it is here once the
      # background is painted.
      command -v xsetroot >/dev/null 2>&1 && DISPLAY=$display xsetroot -solid '#808080'
      if [ $# -gt 0 ]; then
        local i=0 m output=screen
        for m in "$@"; do
          local w=${m%%x*} rest=${m#*x}
          local h=${rest%%+*} xy=${rest#*+}
          DISPLAY=$display xrandr --setmonitor "M$i" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+${xy%%+*}+${xy#*+}" "$output" >/dev/null
          output=none
          i=$((i + 1))
        done
      fi
      out=$(DISPLAY=$display QT_QPA_PLATFORM=xcb "$bench" "$app" "$runs" 2>/dev/null)
      kill "$xpid" 2>/dev/null
      wait "$xpid" 2>/dev/null
      rm -rf "$wdir"
    else
      local conf screens="" x
      conf=$(mktemp)
      if [ $# -eq 0 ]; then set -- "${size}+0+0"; fi
      for m in "$@"; do
        local w=${m%%x*} rest=${m#*x}
        local h=${rest%%+*} xy=${rest#*+}
        screens="$screens${screens:+,}{\"name\":\"$m\",\"x\":${xy%%+*},\"y\":${xy#*+},\"width\":$w,\"height\":$h,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}"
      done
      printf '{"screens":[%s]}\n' "$screens" >"$conf"
      out=$(QT_QPA_PLATFORM="offscreen:configfile=$conf" "$bench" "$app" "$runs" 2>/dev/null)
      rm -f "$conf"
    fi
    [ "$p" -eq 0 ] && printf '%s\n' "$out" | grep -v '^RESULT'
    line=$(printf '%s\n' "$out" | grep '^RESULT') || { echo "bench_chart failed" >&2; return 1; }
    firsts+=("$(sed 's/.* first=\([^ ]*\).*/\1/' <<<"$line")")
    laters+=("$(sed 's/.* later=\([^ ]*\).*/\1/' <<<"$line")")
    growth+=("$(awk '{for (i = 1; i <= NF; i++) {split($i, kv, "="); v[kv[1]] = kv[2]}} END {print v["rss_after"] - v["rss_before"]}' <<<"$line")")
  done
  printf '%s: click to every chart window painted, %d fresh processes: first run %s ms (median; each: %s), later runs %s ms (median of medians), memory after the runs %s KiB (median)\n' \
    "$name" "$processes" "$(printf '%s\n' "${firsts[@]}" | median)" "${firsts[*]}" \
    "$(printf '%s\n' "${laters[@]}" | median)" "$(printf '%s\n' "${growth[@]}" | median)"
}

status=0
measure "1920x1080" 1920x1080 || status=1
measure "2560x1600" 2560x1600 || status=1
measure "3840x2160" 3840x2160 || status=1
measure "two screens, 2560x1600 + 1920x1080" 4480x1600 2560x1600+0+0 1920x1080+2560+0 || status=1
exit $status
