#!/usr/bin/env bash
# What the program costs while it waits hidden in the notification area, next
# to a bare Qt tray program (bench_bare_tray: one tray icon, one hidden
# window). Each runs alone, one after the other, under a private X server with
# openbox and trayer; the program from a copy of its folder, started with
# "sys" as the session autostart does.
#
#   idle_footprint.sh [program folder] [bench_bare_tray]
#
# Defaults: build/app and build/bench/bench_bare_tray. For each program it
# prints the resident memory (VmRSS) 10 s after the start and again at the end,
# and the CPU time (user + system, and the scheduler's finer count) and the
# wake-ups (voluntary context switches of all its threads) over the following
# 60 s of idling, and its threads. The two programs take turns, IDLE_ROUNDS
# times (3 by default), so that a machine busy for a while weighs on both
# alike. IDLE_SETTLE and IDLE_SECONDS change the two periods; IDLE_LANG (zh, the default, or en)
# the program's language. IDLE_SMAPS=<folder> keeps each program's
# /proc/PID/smaps at the first reading there, one file a round. IDLE_MICRO=<minutes> turns micro-rests on in the
# copy's config.ini, every so many minutes of work. IDLE_CALLWAIT=False lets
# reminders come during calls, so the calls are not watched at all (the
# default, True, waits for a call's end).
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
app=$(cd "${1:-$root/build/app}" && pwd) || { echo "no program folder ${1:-$root/build/app}" >&2; exit 1; }
bare=${2:-$(dirname "$app")/bench/bench_bare_tray}
settle=${IDLE_SETTLE:-10}
idle=${IDLE_SECONDS:-60}
rounds=${IDLE_ROUNDS:-3}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "IDLE_ROUNDS is a count: $rounds" >&2; exit 1; }
[[ -x "$app/quellmor" ]] || { echo "no $app/quellmor; build the program first" >&2; exit 1; }
[[ -x "$bare" ]] || { echo "no $bare; build the target bench_bare_tray first" >&2; exit 1; }
for tool in Xvfb openbox trayer xwininfo xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

set -- "$app"
source "$root/tests/e2e/xsession.sh"

ticks_per_second=$(getconf CLK_TCK)

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# utime + stime, fields 14 and 15 of /proc/PID/stat (counted after the
# command name, which may hold blanks, in its brackets).
cpu_ms() { sed 's/^.*) //' "/proc/$1/stat" | awk -v hz="$ticks_per_second" '{print int(($12 + $13) * 1000 / hz)}'; }
# Time on a CPU to the nanosecond, of every thread, as "thread:ns" pairs;
# sched_ms_between counts it as switches_between counts the wake-ups, so that
# a thread that ends meanwhile (the thread pool's, half a minute after their
# last work) takes nothing away.
sched() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/}:$(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
  done | tr '\n' ' '
}
sched_ms_between() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); for (i = 1; i <= n; i++) { split(x[i], p, ":"); before[p[1]] = p[2] }
    n = split(b, y, " "); for (i = 1; i <= n; i++) { split(y[i], p, ":"); sum += p[2] - (p[1] in before ? before[p[1]] : 0) }
    printf "%.1f", sum / 1e6
  }'
}
# Wake-ups: the voluntary context switches of every thread (a thread that
# sleeps until something is due switches once each time it wakes), as
# "thread:count" pairs; switches_between counts those of the second list
# against the first, a thread started meanwhile from zero, one that ended
# with what it had done by the first.
switches() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/}:$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$t/status" 2>/dev/null)"
  done | tr '\n' ' '
}
switches_between() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); for (i = 1; i <= n; i++) { split(x[i], p, ":"); before[p[1]] = p[2] }
    n = split(b, y, " "); for (i = 1; i <= n; i++) { split(y[i], p, ":"); sum += p[2] - (p[1] in before ? before[p[1]] : 0) }
    print sum + 0
  }'
}
# The threads' names, with their wake-ups so far.
threads() {
  local t out=()
  for t in /proc/"$1"/task/*; do
    out+=("$(cat "$t/comm" 2>/dev/null):$(awk '/^voluntary_ctxt_switches:/ {print $2}' "$t/status" 2>/dev/null)")
  done
  echo "${out[*]}"
}

# Measures one started program (pid $1, name $2, output in file $3); appends
# a row to ROWS.
ROWS=()
measure() {
  local pid=$1 name=$2 log=$3 rss0 rss1 cpu0 cpu1 sch0 sch1 sw0 sw1
  wait_tray_icon >/dev/null || fail "$name: no tray icon appeared: $(cat "$log")"
  sleep "$settle"
  running "$pid" || fail "$name ended before it was measured ($(end_status "$pid")): $(cat "$log")"
  rss0=$(rss_kb "$pid")
  [[ -z "${IDLE_SMAPS:-}" ]] || cp "/proc/$pid/smaps" "$IDLE_SMAPS/$name-$round.smaps"
  cpu0=$(cpu_ms "$pid")
  sch0=$(sched "$pid")
  sw0=$(switches "$pid")
  echo "$name: idling for ${idle} s ..."
  sleep "$idle"
  running "$pid" || fail "$name ended while idling ($(end_status "$pid")): $(cat "$log")"
  rss1=$(rss_kb "$pid")
  cpu1=$(cpu_ms "$pid")
  sch1=$(sched "$pid")
  sw1=$(switches "$pid")
  ROWS+=("$name $rss0 $rss1 $((cpu1 - cpu0)) $(sched_ms_between "$sch0" "$sch1") $(switches_between "$sw0" "$sw1")")
  echo "$name threads (name:wake-ups since the start): $(threads "$pid")"

  kill "$pid"
  wait "$pid" 2>/dev/null || true
  wait_seconds 10 no_icon || fail "$name: tray icon still there after it ended"
}
no_icon() { [[ -z "$(find_tray_icon)" ]]; }
running() { ! process_ended "$1"; }
end_status() {
  local status=0
  wait "$1" 2>/dev/null || status=$?
  ((status > 128)) && echo "signal $((status - 128))" || echo "exit status $status"
}

make_program_copy
use_language "${IDLE_LANG:-zh}"
if [[ -n "${IDLE_MICRO:-}" ]]; then
  [[ "$IDLE_MICRO" =~ ^[0-9]+$ ]] || { echo "IDLE_MICRO is minutes: $IDLE_MICRO" >&2; exit 1; }
  if grep -q '^micromin=' "$WORK/app/config.ini"; then
    sed -i "s/^micromin=.*/micromin=$IDLE_MICRO/" "$WORK/app/config.ini"
  else
    sed -i "s/^\[basec\]/[basec]\nmicromin=$IDLE_MICRO/" "$WORK/app/config.ini"
  fi
  echo "micro-rests every $IDLE_MICRO minutes"
fi
callwait=${IDLE_CALLWAIT:-True}
[[ "$callwait" == True || "$callwait" == False ]] || { echo "IDLE_CALLWAIT is True or False: $callwait" >&2; exit 1; }
if grep -q '^callwait=' "$WORK/app/config.ini"; then
  sed -i "s/^callwait=.*/callwait=$callwait/" "$WORK/app/config.ini"
else
  sed -i "s/^\[basec\]/[basec]\ncallwait=$callwait/" "$WORK/app/config.ini"
fi
echo "waiting for calls: $callwait"
start_x 1280x1024
start_wm
start_tray_host

# The user moves the mouse before each start, as one at work does: without
# it the X server's idle time, counted from its own start, passes the break
# length by the third round, and the program then watches for the user's
# return (the away case; IDLE_AWAY=1 measures that).
touch_mouse() { [[ -n "${IDLE_AWAY:-}" ]] || xdotool mousemove_relative -- 1 1 >/dev/null 2>&1 || true; }
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds"
  touch_mouse
  start_program sys
  measure "$PROGRAM_PID" quellmor "$WORK/program.log"

  touch_mouse
  (cd "$WORK" && exec "$bare") >"$WORK/bare.log" 2>&1 &
  bare_pid=$!
  PIDS+=("$bare_pid")
  measure "$bare_pid" bench_bare_tray "$WORK/bare.log"
done

echo
printf '%-16s %13s %13s %13s %13s %13s\n' "" "RSS kB" "RSS kB" "CPU ms" "on-CPU ms" "switches"
printf '%-16s %13s %13s %13s %13s %13s\n' program "at ${settle} s" "at $((settle + idle)) s" "in ${idle} s" "in ${idle} s" "(wake-ups)"
for row in "${ROWS[@]}"; do
  read -r name r0 r1 c sc s <<<"$row"
  printf '%-16s %13d %13d %13d %13.1f %13d\n' "$name" "$r0" "$r1" "$c" "$sc" "$s"
done
# Per idle minute, the range over the rounds, and the memory against the bare
# tray program of the same round.
printf '%s\n' "${ROWS[@]}" | awk -v s="$idle" '
  { n[$1]++; k = $1 SUBSEP n[$1]; rss[k] = $2 / 1024; cpu[k] = $5 * 60 / s; wake[k] = $6 * 60 / s }
  function range(a, name,   i, lo, hi) {
    lo = hi = a[name SUBSEP 1]
    for (i = 2; i <= n[name]; i++) { if (a[name SUBSEP i] < lo) lo = a[name SUBSEP i]; if (a[name SUBSEP i] > hi) hi = a[name SUBSEP i] }
    return sprintf("%.1f-%.1f", lo, hi)
  }
  END {
    for (name in n)
      printf "\n%s: %s wake-ups and %s ms on a CPU per idle minute, %s MB resident at the start", name, range(wake, name), range(cpu, name), range(rss, name)
    for (i = 1; i <= n["quellmor"]; i++) { r = rss["quellmor" SUBSEP i] / rss["bench_bare_tray" SUBSEP i]; ratio = ratio sprintf(" %.3f", r) }
    printf "\n\nmemory against the bare tray program, round by round:%s (aim: at most 1.06)\n", ratio
    print "aims per idle minute: at most 3 wake-ups, at most 1 ms on a CPU"
  }'
echo "(CPU ms: user + system time, counted in ${ticks_per_second}ths of a second; on-CPU ms: scheduler"
echo "time of every thread, to the nanosecond; one that ended meanwhile counts nothing.)"
