#!/usr/bin/env bash
# Every source file of the program that a Windows build compiles, put through
# the mingw-w64 compiler (for Windows: _WIN32 and Q_OS_WIN set) against the Qt 6
# headers that are here. There is no Qt for Windows on this machine to link
# against, so this checks what can be checked without it: the Windows branches
# and the Windows-only Qt adapters parse, their types and calls match the
# interfaces they implement.
#   qt_syntax_check.sh [compiler]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cxx=${1:-x86_64-w64-mingw32-g++-posix}
command -v "$cxx" >/dev/null || { echo "no $cxx" >&2; exit 1; }

qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
qtver=$(qmake6 -query QT_VERSION 2>/dev/null || echo 6.4.2)
moc=$(qmake6 -query QT_INSTALL_LIBEXECS 2>/dev/null || echo /usr/lib/qt6/libexec)/moc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The layers' include roots, as the build makes them: src/<layer> seen as
# "<layer>/...".
mkdir -p "$work/src" "$work/moc"
for layer in platform art state logic ui app; do
  ln -s "$root/src/$layer" "$work/src/$layer"
done

includes=(-I"$work/src" -I"$work/moc" -I"$qt" -I"$qt/QtCore/$qtver" -I"$qt/QtCore/$qtver/QtCore"
  -I"$qt/QtGui/$qtver" -I"$qt/QtGui/$qtver/QtGui")
for module in QtCore QtGui QtWidgets QtNetwork QtSql QtCharts QtConcurrent; do
  includes+=(-I"$qt/$module")
done

# What a Windows build leaves out: the X11, D-Bus and XDG backends, the
# NetworkManager question and the Wayland compositor's parts.
mapfile -t files < <(cd "$root" && find src -name '*.cpp' -not -path 'src/platform/win32/*' \
  -not -name '*_x11.cpp' -not -name '*_dbus.cpp' -not -name '*_xdg.cpp' -not -name '*_linux.cpp' \
  -not -name '*_nm.cpp' -not -name 'idle_wayland.cpp' -not -name 'fullscreen_wayland.cpp' | sort)

failed=0
for f in "${files[@]}"; do
  # Files that include their own moc output get it made first.
  if grep -q '^#include ".*\.moc"' "$root/$f"; then
    "$moc" -DQ_OS_WIN -D_WIN32 "${includes[@]}" "$root/$f" -o "$work/moc/$(basename "${f%.cpp}").moc" \
      || { echo "FAIL: moc $f"; failed=$((failed + 1)); continue; }
  fi
  if ! out=$("$cxx" -std=c++20 -fsyntax-only -Wno-attributes -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0A00 \
    -DQUELLMOR_DATA_HOST='"data.example"' -DQUELLMOR_WEB_HOST='"www.example"' \
    -DQUELLMOR_VERSION='"0"' -DQUELLMOR_APP_ID='"example.app"' \
    "${includes[@]}" "$root/$f" 2>&1); then
    echo "FAIL: $f"
    grep -E 'error' <<<"$out" | head -5
    failed=$((failed + 1))
  fi
done
echo "Windows syntax check: ${#files[@]} files, $failed failed"
((failed == 0))
