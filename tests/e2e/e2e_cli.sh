#!/usr/bin/env bash
# The command line of the real program: --help and --version print and end,
# an unknown argument prints the help and ends with status 2; none of them
# needs a display, and none writes anything: not in the home folder, not in
# the runtime folder (where the running instance's socket lives), not in the
# program folder.
#   e2e_cli.sh <program folder> <version>
VERSION=${2:?usage: e2e_cli.sh <program folder> <version>}
source "$(dirname "$0")/xsession.sh"

make_program_copy
unset DISPLAY
snapshot() { (cd "$WORK" && find app home tmp -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
before=$(snapshot)

# Runs the copy with the arguments; sets STATUS, OUT and ERR.
run() {
  STATUS=0
  (cd "$WORK/app" && exec timeout 20 ./quellmor "$@") >"$WORK/out" 2>"$WORK/err" || STATUS=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
}

for help in --help -h; do
  run "$help"
  ((STATUS == 0)) || fail "$help ended with status $STATUS: $ERR"
  [[ "$OUT" == "用法：quellmor [sys]"* ]] || fail "$help printed: $OUT"
  [[ "$OUT" == *"--version"* && "$OUT" == *sys* ]] || fail "$help does not tell every option: $OUT"
  [[ -z "$ERR" ]] || fail "$help wrote to standard error: $ERR"
done

for version in --version -v; do
  run "$version"
  ((STATUS == 0)) || fail "$version ended with status $STATUS: $ERR"
  [[ "$OUT" == "Quellmor电脑版 $VERSION" ]] || fail "$version printed: $OUT"
done

# Each mistake: the unknown argument named, the help after it, status 2.
for args in "--bogus" "sys extra" "SYS" "-x --version"; do
  # shellcheck disable=SC2086 # the words are the arguments
  run $args
  ((STATUS == 2)) || fail "\"$args\" ended with status $STATUS"
  [[ "$ERR" == "未知选项："* && "$ERR" == *"用法：quellmor"* ]] || fail "\"$args\" printed: $ERR"
  [[ -z "$OUT" ]] || fail "\"$args\" wrote to standard output: $OUT"
done

[[ "$(snapshot)" == "$before" ]] || fail "the command line wrote files: $(diff <(echo "$before") <(snapshot))"
echo "1 passed, 0 failed"
