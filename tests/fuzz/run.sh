#!/usr/bin/env bash
# Fuzzes the harnesses of a build for a while each, starting from a copy of
# the committed corpus so that the source tree stays as it is.
#   tests/fuzz/run.sh BUILD_FOLDER [SECONDS [HARNESS...]]
# Prints each harness's executions and coverage. A crash, leak or hang fails
# the run; its input is kept under BUILD_FOLDER/fuzz-run/HARNESS/artifacts/.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD_FOLDER [SECONDS [HARNESS...]]}" && pwd)
seconds=${2:-30}
harnesses=("${@:3}")
if ((${#harnesses[@]} == 0)); then
  for dir in "$here"/corpus/*/; do
    harnesses+=("$(basename "$dir")")
  done
fi

# Reports go to the fuzzer's own output, next to the input that caused them.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/../sanitizer/lsan.supp:print_suppressions=0"

passed=0
failed=0
for name in "${harnesses[@]}"; do
  exe="$build/tests/fuzz/$name"
  if [[ ! -x "$exe" ]]; then
    echo "$name: not built (no $exe)"
    failed=$((failed + 1))
    continue
  fi
  work="$build/fuzz-run/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
  cp -R "$here/corpus/$name/." "$work/corpus/"
  status=0
  (cd "$work" && TMPDIR="$work/tmp" "$exe" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus") >"$work/log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n1)
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/log" | tail -n1 || true)
  if ((status == 0)); then
    echo "$name: ${runs:-?} executions, ${coverage:-no coverage reported} (log: $work/log)"
    passed=$((passed + 1))
    continue
  fi
  echo "$name: FAILED with status $status after ${runs:-?} executions, ${coverage:-no coverage reported}"
  # The report: from its first line to libFuzzer's note of the input.
  sed -n '/fuzz check failed\|==ERROR\|runtime error\|ERROR: libFuzzer/,/Test unit written/p' "$work/log" | head -n 80
  for input in "$work"/artifacts/*; do
    [[ -e "$input" ]] && echo "  input kept: $input (add it to tests/fuzz/corpus/$name/)"
  done
  echo "  full output: $work/log"
  failed=$((failed + 1))
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
