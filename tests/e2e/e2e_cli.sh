#!/usr/bin/env bash
# The command line of the real program: --help and --version print and end;
# neither needs a display, and neither writes anything: not in the home
# folder, not in the runtime folder (where the running instance's socket
# lives), not in the program folder. They speak the system's language.
# Any other word ("SYS") starts the program shown, and an unknown option
# starts it too, with one line on standard error naming it.
#   e2e_cli.sh <program folder> <version>
VERSION=${2:?usage: e2e_cli.sh <program folder> <version>}
source "$(dirname "$0")/xsession.sh"

make_program_copy
unset DISPLAY
snapshot() { (cd "$WORK" && find app home tmp -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
before=$(snapshot)

# Runs the copy with the arguments in the system language $LANG_NOW; sets
# STATUS, OUT and ERR.
run() {
  STATUS=0
  (cd "$WORK/app" && exec env -u LC_ALL -u LC_MESSAGES LANG="$LANG_NOW" timeout 20 ./quellmor "$@") \
    >"$WORK/out" 2>"$WORK/err" || STATUS=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
}

# In the system's language: Chinese on a Chinese system, English elsewhere.
for LANG_NOW in zh_CN.UTF-8 C.UTF-8; do
  if [[ $LANG_NOW == zh_CN.UTF-8 ]]; then
    usage="用法：quellmor [sys]" product="Quellmor电脑版"
  else
    usage="Usage: quellmor [sys]" product="Quellmor"
  fi

  for help in --help -h; do
    run "$help"
    ((STATUS == 0)) || fail "$help ended with status $STATUS: $ERR"
    [[ "$OUT" == "$usage"* ]] || fail "$help ($LANG_NOW) printed: $OUT"
    [[ "$OUT" == *"--version"* && "$OUT" == *sys* ]] || fail "$help does not tell every option: $OUT"
    [[ -z "$ERR" ]] || fail "$help wrote to standard error: $ERR"
  done

  # A mistake beside --version does not keep the version from being told.
  for version in --version -v "--bogus -v"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run $version
    ((STATUS == 0)) || fail "$version ended with status $STATUS: $ERR"
    [[ "$OUT" == "$product $VERSION" ]] || fail "$version ($LANG_NOW) printed: $OUT"
  done
done

[[ "$(snapshot)" == "$before" ]] || fail "the command line wrote files: $(diff <(echo "$before") <(snapshot))"

# The starts: the main window comes, and only an unknown option says a word,
# in one line. The Chinese locale is built here, so the windows' titles are
# written in UTF-8 whatever the machine has.
make_locales
start_x 1280x1024
start_wm
for LANG_NOW in zh_CN.UTF-8 C.UTF-8; do
  [[ $LANG_NOW == zh_CN.UTF-8 ]] && unknown="未知选项：" || unknown="Unknown option: "
  for args in "SYS" "notes.txt" "--bogus" "-x sys2"; do
    # shellcheck disable=SC2086 # the words are the arguments
    (cd "$WORK/app" && LOCPATH="$WORK/locale" exec env -u LC_ALL -u LC_MESSAGES LANG="$LANG_NOW" ./quellmor $args) \
      >"$WORK/out" 2>"$WORK/err" &
    pid=$!
    PIDS+=("$pid")
    win=$(wait_window "Quellmor电脑版") || fail "\"$args\" did not show the main window: $(cat "$WORK/err")"
    kill -0 "$pid" || fail "\"$args\" ended the program"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    wait_until window_gone "$win" || fail "the main window of \"$args\" stayed"
    ERR=$(cat "$WORK/err")
    if [[ $args == -* ]]; then
      [[ "$ERR" == "$unknown${args%% *}" ]] || fail "\"$args\" ($LANG_NOW) wrote to standard error: $ERR"
    else
      [[ -z "$ERR" ]] || fail "\"$args\" wrote to standard error: $ERR"
    fi
    [[ ! -s "$WORK/out" ]] || fail "\"$args\" wrote to standard output: $(cat "$WORK/out")"
  done
done
echo "1 passed, 0 failed"
