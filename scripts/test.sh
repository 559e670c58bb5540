#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh          the quick run: build/ and its ctest suite
#   scripts/test.sh --deep   then also: the whole suite again, built with clang
#                            under AddressSanitizer and UBSan in build-asan/,
#                            each fuzz harness for 30 seconds, the Windows
#                            backends built with mingw-w64 and run under Wine,
#                            and the README's commands on a fresh Debian 12
#                            (scripts/check-readme.sh --no-tests)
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
if ((!deep)); then
  cd "$root/build" && exec ctest --output-on-failure -j"$(nproc)"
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

# Everything the deep run installs, at once before anything runs beside
# anything else: clang, its sanitizer and libFuzzer runtimes (a package of
# their own, only recommended by clang), llvm-symbolizer for readable stacks;
# mingw-w64 and Wine for the Windows backends.
install_missing clang llvm g++-mingw-w64-x86-64-posix wine64
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
end_phase "deep run's set-up"

# Two jobs at a time where one of them mostly waits: the sanitizer build
# runs beside the quick tests (whose end-to-end tests mostly wait for
# windows), and the Windows backends beside the sanitizer tests and the
# fuzzing (one core each). The job beside runs at a lower priority, so the
# tests keep the processor they need; its output is shown when it ends.
logs="$root/build/deep-run"
rm -rf "$logs"
mkdir -p "$logs"
# Runs a job in the background at a lower priority, its output in a log;
# sets JOB_PID.
background() {
  local name=$1
  shift
  (
    start=$SECONDS
    status=0
    renice -n 10 -p "$BASHPID" >/dev/null
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    echo "$((SECONDS - start))" >"$logs/$name.seconds"
    exit "$status"
  ) &
  JOB_PID=$!
}
# Waits for a background job; prints its output and its own time.
finish() {
  local name=$1 pid=$2 status=0
  wait "$pid" || status=$?
  echo "--- $name (beside the tests):"
  cat "$logs/$name.log"
  phase_times+=("$name (beside): $(cat "$logs/$name.seconds" 2>/dev/null || echo '?') s")
  return "$status"
}

asan="$root/build-asan"
sanitizer_build() {
  if [[ ! -f "$asan/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUELLMOR_SANITIZE=ON -DQUELLMOR_FUZZ=ON
  fi
  # The data-set generator runs during the build, so the build is already
  # under the sanitizers. Only what ctest runs there: the benchmarks would
  # make the second full build longer for nothing.
  cmake --build "$asan" -j"$(nproc)" --target qlm_test_programs
}
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"

background "sanitizer build" sanitizer_build
asan_build_pid=$JOB_PID
quick_status=0
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)") || quick_status=$?
end_phase "tests"
asan_status=0
finish "sanitizer build" "$asan_build_pid" || asan_status=$?
end_phase "rest of the sanitizer build"

# The Windows backends, built with mingw-w64 and run under Wine in a prefix
# of their own that goes away afterwards, with Wine's server folder for it.
win32="$root/build-win32"
windows_backends() {
  local status=0 prefix server
  if [[ ! -f "$win32/CMakeCache.txt" ]]; then
    cmake -S "$root/tests/win32" -B "$win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
  fi
  cmake --build "$win32" -j1 || status=$?
  # The Qt side of the program (no Qt for Windows here to link): every file a
  # Windows build compiles goes through the Windows compiler.
  "$root/tests/win32/qt_syntax_check.sh" || status=$?
  if ((status == 0)); then
    prefix=$(mktemp -d)
    (
      export WINEPREFIX="$prefix" WINEDEBUG=-all
      unset DISPLAY
      cd "$win32" && timeout 300 /usr/lib/wine/wine64 tst_win32.exe 2>/dev/null
    ) || status=$?
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    # The tests of top-level windows (which hear the system's broadcasts) need
    # a desktop, which Wine makes only with a display: a private Xvfb of
    # their own. The input tests above need none, and fail with one.
    (
      export WINEPREFIX="$prefix" WINEDEBUG=-all
      exec 5> "$prefix/displayfd"
      Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb=$!
      exec 5>&-
      trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
      for ((n = 0; n < 100; n++)); do
        [[ -s "$prefix/displayfd" ]] && break
        sleep 0.1
      done
      [[ -s "$prefix/displayfd" ]] || { echo "Xvfb did not start" >&2; exit 1; }
      export DISPLAY=":$(head -n1 "$prefix/displayfd")"
      cd "$win32" && timeout 120 /usr/lib/wine/wine64 tst_win32.exe --desktop 2>/dev/null
      rc=$?
      WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
      exit "$rc"
    ) || status=$?
    # Wine keeps its server's socket in /tmp/.wine-<uid>/server-<device>-<inode>
    # of the prefix, whatever TMPDIR says.
    server=$(printf '/tmp/.wine-%d/server-%x-%x' "$(id -u)" "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
    rm -rf "$prefix" "$server"
    rmdir "/tmp/.wine-$(id -u)" 2>/dev/null || true
  fi
  return "$status"
}
win32_status=0
background "Windows backends under Wine" windows_backends
win32_pid=$JOB_PID

# The newcomer's path on a fresh minimal Debian 12 in a chroot (the README's
# scripts/run.sh --xvfb to the main window, scripts/package.sh, the package
# installed with apt on a second fresh one and started): it needs root to
# make the chroots.
fresh_machine() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "The fresh machine skipped: making its chroots needs root"
    return 0
  fi
  "$root/scripts/check-readme.sh" --no-tests
}
fresh_status=0
background "fresh machine" fresh_machine
fresh_pid=$JOB_PID

# The end-to-end tests start the program with its output in a file and do not
# always look at its exit status, so every report is written to a folder of
# its own and any report there fails the run.
if ((asan_status == 0)); then
  reports="$asan/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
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
fi
end_phase "sanitizer tests"

fuzz_status=0
if ((asan_status == 0)); then
  "$root/tests/fuzz/run.sh" "$asan" 30 || fuzz_status=$?
else
  echo "Fuzzing left out: the sanitizer build or its tests failed"
  fuzz_status=1
fi
end_phase "fuzzing"

finish "Windows backends under Wine" "$win32_pid" || win32_status=$?
end_phase "rest of the Windows backends"
finish "fresh machine" "$fresh_pid" || fresh_status=$?
end_phase "rest of the fresh machine"

# The Windows program and its installer, built and tried under Wine, when the
# static Qt for Windows (made once by scripts/build-windows.sh) is here.
windows_status=0
if qt_windows=$("$root/scripts/build-qt-windows.sh" --find); then
  install_missing nsis xvfb xauth xdotool openbox trayer x11-utils x11-apps python3 iproute2
  QT_WINDOWS_PREFIX="$qt_windows" "$root/scripts/build-windows.sh" \
    && "$root/tests/win32/e2e_installer.sh" "$root/build-windows" "$root/build/app" || windows_status=$?
  end_phase "Windows program under Wine"
else
  echo "Windows program skipped: no Qt for Windows built here; scripts/build-windows.sh builds it (over an hour on two cores)"
fi

echo "Time taken:"
printf '  %s\n' "${phase_times[@]}"
echo "  in all: $SECONDS s"
((quick_status == 0 && asan_status == 0 && fuzz_status == 0 && win32_status == 0 && fresh_status == 0 &&
  windows_status == 0))
