#!/usr/bin/env bash
# The command line of the real program: --help and --version print and end,
# an unknown argument prints the help and ends with status 2; none of them
# needs a display, and none writes anything: not in the home folder, not in
# the runtime folder (where the running instance's socket lives), not in the
# program folder. They speak the system's language.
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
    usage="用法：quellmor [sys]" product="Quellmor电脑版" unknown="未知选项："
  else
    usage="Usage: quellmor [sys]" product="Quellmor" unknown="Unknown option: "
  fi

  for help in --help -h; do
    run "$help"
    ((STATUS == 0)) || fail "$help ended with status $STATUS: $ERR"
    [[ "$OUT" == "$usage"* ]] || fail "$help ($LANG_NOW) printed: $OUT"
    [[ "$OUT" == *"--version"* && "$OUT" == *sys* ]] || fail "$help does not tell every option: $OUT"
    [[ -z "$ERR" ]] || fail "$help wrote to standard error: $ERR"
  done

  for version in --version -v; do
    run "$version"
    ((STATUS == 0)) || fail "$version ended with status $STATUS: $ERR"
    [[ "$OUT" == "$product $VERSION" ]] || fail "$version ($LANG_NOW) printed: $OUT"
  done

  # Each mistake: the unknown argument named, the help after it, status 2.
  for args in "--bogus" "sys extra" "SYS" "-x --version"; do
    # shellcheck disable=SC2086 # the words are the arguments
    run $args
    ((STATUS == 2)) || fail "\"$args\" ended with status $STATUS"
    [[ "$ERR" == "$unknown"* && "$ERR" == *"$usage"* ]] || fail "\"$args\" ($LANG_NOW) printed: $ERR"
    [[ -z "$OUT" ]] || fail "\"$args\" wrote to standard output: $OUT"
  done
done

[[ "$(snapshot)" == "$before" ]] || fail "the command line wrote files: $(diff <(echo "$before") <(snapshot))"
echo "1 passed, 0 failed"
