#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh          the quick run: build/ and its ctest suite
#   scripts/test.sh --deep   then also: the whole suite again, built with clang
#                            under AddressSanitizer and UBSan in build-asan/,
#                            each fuzz harness for 30 seconds, and the Windows
#                            backends built with mingw-w64 and run under Wine
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

deep=0
case "${1:-}" in
  "") ;;
  --deep) deep=1 ;;
  *)
    echo "usage: $0 [--deep]" >&2
    exit 2
    ;;
esac

phase_start=$SECONDS
phase_times=()
end_phase() {
  phase_times+=("$1: $((SECONDS - phase_start)) s")
  phase_start=$SECONDS
}

"$root/scripts/setup.sh" --test
end_phase "set-up and build"
quick_status=0
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)") || quick_status=$?
end_phase "tests"
if ((!deep)); then
  exit "$quick_status"
fi

# Installs the Debian packages named that are not installed yet.
install_missing() {
  local p missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# clang, its sanitizer and libFuzzer runtimes (a package of their own, only
# recommended by clang), and llvm-symbolizer for readable stacks.
install_missing clang llvm
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

asan="$root/build-asan"
if [[ ! -f "$asan/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUELLMOR_SANITIZE=ON -DQUELLMOR_FUZZ=ON
fi

# The data-set generator runs during the build, so the build is already
# under the sanitizers.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
# Only what ctest runs there: the benchmarks would make the second full build
# longer for nothing.
cmake --build "$asan" -j"$(nproc)" --target qlm_test_programs
end_phase "sanitizer build"

# The end-to-end tests start the program with its output in a file and do not
# always look at its exit status, so every report is written to a folder of
# its own and any report there fails the run.
reports="$asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
asan_status=0
(
  export ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/report"
  export UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/report"
  cd "$asan" && ctest --output-on-failure -j"$(nproc)"
) || asan_status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer reports (in $reports):"
  for report in "$reports"/*; do
    echo "--- $report"
    cat "$report"
  done
  asan_status=1
fi
end_phase "sanitizer tests"

fuzz_status=0
"$root/tests/fuzz/run.sh" "$asan" 30 || fuzz_status=$?
end_phase "fuzzing"

# The Windows backends, built with mingw-w64 and run under Wine in a prefix
# of their own that goes away afterwards.
install_missing g++-mingw-w64-x86-64-posix wine64
win32="$root/build-win32"
win32_status=0
if [[ ! -f "$win32/CMakeCache.txt" ]]; then
  cmake -S "$root/tests/win32" -B "$win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
fi
cmake --build "$win32" || win32_status=$?
# The Qt side of the program (no Qt for Windows here to link): every file a
# Windows build compiles goes through the Windows compiler.
"$root/tests/win32/qt_syntax_check.sh" || win32_status=$?
if ((win32_status == 0)); then
  prefix=$(mktemp -d)
  (
    export WINEPREFIX="$prefix" WINEDEBUG=-all
    unset DISPLAY
    cd "$win32" && timeout 300 /usr/lib/wine/wine64 tst_win32.exe 2>/dev/null
  ) || win32_status=$?
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
end_phase "Windows backends under Wine"

echo "Time taken:"
printf '  %s\n' "${phase_times[@]}"
((quick_status == 0 && asan_status == 0 && fuzz_status == 0 && win32_status == 0))
