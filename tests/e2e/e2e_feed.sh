#!/usr/bin/env bash
# The feed download in the real program. Waiting after its start, the
# program has no network code in it (neither Qt Network nor its network
# plug-in is mapped); 20 seconds into a manual chart run it loads the
# plug-in and fetches the day's feed from the data server, here a local one
# reached through http_proxy, and saves it. Started again, it reads the
# saved feed without loading network code. Without the plug-in a due
# download fetches nothing, says so in the log, the saved feed stays, and
# the program runs on.
#   e2e_feed.sh <program folder> <feed file>
source "$(dirname "$0")/xsession.sh"
FEED=${2:?feed file}

"$(dirname "$0")/feedserver.py" "$FEED" "$WORK/requests.log" "$WORK/port" &
PIDS+=($!)
wait_until test -s "$WORK/port" || fail "the data server did not start"
touch "$WORK/requests.log"
export http_proxy="http://127.0.0.1:$(cat "$WORK/port")" no_proxy=

network_mapped() { grep -E '/(libQt6Network\.so[.0-9]*|quellmor_network\.so)$' "/proc/$PROGRAM_PID/maps"; }
feed_requests() { grep -c '/db_qlm/xmldata/news\.xml' "$WORK/requests.log" || true; }
feed_requested() { (($(feed_requests) > 0)); }

# Starts the program, and a manual chart run from its main window.
run_chart() {
  start_program
  win=$(wait_window "Quellmor电脑版") || fail "main window did not appear: $(cat "$WORK/program.log")"
  grep -q '/libQt6Gui\.so' "/proc/$PROGRAM_PID/maps" || fail "the program's mappings cannot be read"
  ! network_mapped || fail "the program loaded network code at its start"
  read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((x + 416 + 54)) $((y + 144 + 17)) click 1 # Comhand, manual mode
  wait_until chart_shown || fail "the chart did not cover the screen"
}

make_program_copy
rm -f "$WORK/app/web/xml/news.xml"
start_x 1024x768
start_wm

run_chart
wait_seconds 40 feed_requested || fail "no feed request 40 s into the chart run: $(cat "$WORK/program.log")"
wait_seconds 10 cmp -s "$FEED" "$WORK/app/web/xml/news.xml" || fail "the downloaded feed was not saved"
network_mapped >/dev/null || fail "the feed was fetched without the network plug-in"
grep -q "^downdata=$(date +%Y)/" "$WORK/app/config.ini" || fail "the download's day was not logged"

# The next start reads the saved feed, and loads no network code for that
# (whether the machine is online is asked of the network manager); the day's
# download is done, so the chart run asks nothing either.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
before=$(feed_requests)
run_chart
sleep 25
[[ "$(feed_requests)" == "$before" ]] || fail "the feed was fetched twice in a day"
! network_mapped || fail "the program loaded network code with nothing to fetch"

# Without the plug-in: a due download asks nothing, the saved feed stays,
# and the run goes on.
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
rm "$WORK/app/plugins/quellmor_network.so"
sed -i 's|^downdata=.*|downdata=2013/1/1 0:00:00|' "$WORK/app/config.ini"
before=$(feed_requests)
run_chart
wait_seconds 40 grep -q "the network cannot be used" "$WORK/program.log" ||
  fail "no word of the missing network plug-in 40 s into the chart run: $(cat "$WORK/program.log")"
sleep 1
[[ "$(feed_requests)" == "$before" ]] || fail "without the network plug-in the feed was still requested"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "without the network plug-in the program ended"
cmp -s "$FEED" "$WORK/app/web/xml/news.xml" || fail "without the network plug-in the saved feed changed"
grep -q "^downdata=2013/" "$WORK/app/config.ini" || fail "without the network plug-in a download was logged"
echo "1 passed, 0 failed"
