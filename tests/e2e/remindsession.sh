# Shared by the end-to-end tests of the reminder pop-up, sourced after
# xsession.sh: the program's clock sped up by libfaketime (SPEED times, the
# hour between reminders passing in DUE seconds), the pop-up found, watched
# for and answered, and a user at work who moves the pointer now and then (a
# user idle for a minute is not shown a reminder until they are back).

FAKETIME_LIB=""
for f in /usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 /usr/lib/*/faketime/libfaketimeMT.so.1; do
  [[ -e "$f" ]] && { FAKETIME_LIB=$f; break; }
done
[[ -n "$FAKETIME_LIB" ]] || fail "needs libfaketime: run scripts/setup.sh --test"
# Faster would also shrink the program's two-second wait for answers on the
# bus below what a loaded machine gives.
SPEED=${REMIND_SPEED:-60}
DUE=$((3600 / SPEED))
POPUP="Quellmor电脑版|提醒窗口"

popup_shown() { [[ -n "$(xdotool search --onlyvisible --name "^${POPUP}\$" 2>/dev/null)" ]]; }

# Watches for the pop-up for the given real seconds; fails when it shows.
no_popup_for() {
  local seconds=$1 why=$2 n=0
  while ((n < seconds * 5)); do
    popup_shown && fail "the reminder came $why"
    sleep 0.2; n=$((n + 1))
  done
}

# Answers the pop-up "不了下次吧" and waits for it to go.
answer_not_now() {
  local popup x y
  popup=$(xdotool search --onlyvisible --name "^${POPUP}\$" | head -n1)
  read -r x y < <(xwininfo -id "$popup" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  xdotool mousemove $((x + 16 + 74)) $((y + 160 + 12)) click 1
  wait_seconds 10 bash -c "! xdotool search --onlyvisible --name '^${POPUP}\$' >/dev/null 2>&1" \
    || fail "the pop-up did not close when answered"
}

keep_working() {
  while :; do
    xdotool mousemove_relative -- 3 0 2>/dev/null || true
    sleep 2
    xdotool mousemove_relative -- -3 0 2>/dev/null || true
    sleep 2
  done
}
