#!/usr/bin/env bash
# The language of the real program: English when the setting asks for it,
# and with the setting at auto, Chinese on a Chinese system and English on
# any other. The main window keeps its size in either language.
source "$(dirname "$0")/xsession.sh"

make_program_copy
# A Chinese system and another: the program's locales, built here whatever
# the machine has, found through LOCPATH.
make_locales
start_x 1280x1024
start_wm

# Started with the system's language set to $2 (for the program only: the
# X tools keep the test's own); the main window's title must be $1.
started_in() {
  local title=$1 lang=$2 win w h
  (cd "$WORK/app" && LOCPATH="$WORK/locale" LANG=$lang LC_ALL= LC_MESSAGES= exec ./quellmor) >"$WORK/program.log" 2>&1 &
  PROGRAM_PID=$!
  PIDS+=("$PROGRAM_PID")
  win=$(wait_window "$title") || fail "no main window titled '$title': $(cat "$WORK/program.log")"
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
  [[ "$w" == 667 && "$h" == 451 ]] || fail "the '$title' main window is ${w}x${h}, not 667x451"
  kill "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
}

use_language en
started_in "Quellmor" zh_CN.UTF-8
grep -q "^lang=en" "$WORK/app/config.ini" || fail "the language setting was not kept"

use_language auto
started_in "Quellmor电脑版" zh_CN.UTF-8
started_in "Quellmor" C.UTF-8

use_language zh
started_in "Quellmor电脑版" C.UTF-8
echo "PASS"
