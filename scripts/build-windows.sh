#!/usr/bin/env bash
# The Windows program and its installer, cross-built here with mingw-w64:
#   build-windows/app/quellmor.exe                 one file, with Qt inside
#   build-windows/app/{config.ini,img,web}         the data set beside it
#   build-windows/Quellmor-Setup-<version>.exe     the installer (NSIS)
#
#   scripts/build-windows.sh
#
# The static Qt for Windows comes from scripts/build-qt-windows.sh: built the
# first time (over an hour on two cores), reused afterwards. The data
# set's pictures and the icon are drawn by a native build in
# build-windows/host. BUILD_DIR moves build-windows.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${BUILD_DIR:-$root/build-windows}
jobs=${JOBS:-$(nproc)}

# The cross tools and the installer's; what the native build needs (as
# scripts/setup.sh installs it).
missing=()
for p in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nsis python3 cmake ninja-build g++ \
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libgif-dev libxcb-sync-dev libxcb-screensaver0-dev libx11-xcb-dev fonts-wqy-zenhei \
  libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools \
  pkg-config libpulse-dev libpipewire-0.3-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing ${missing[*]}" >&2
  sudo=; ((EUID == 0)) || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi

# QT_WINDOWS_PREFIX names a Qt for Windows already built (the test run's).
qt=${QT_WINDOWS_PREFIX:-$("$root/scripts/build-qt-windows.sh" | tail -1)}
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# The native build that draws the data set and the icon.
cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/host" --parallel "$jobs" --target quellmor_dataset

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DQUELLMOR_HOST_BUILD="$out/host" >/dev/null
cmake --build "$out" --parallel "$jobs" --target quellmor quellmor_dataset quellmor_installer

version=$(sed -n 's/^project(quellmor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
echo "$out/app/quellmor.exe ($(du -k "$out/app/quellmor.exe" | cut -f1) KB)"
echo "$out/Quellmor-Setup-$version.exe ($(du -k "$out/Quellmor-Setup-$version.exe" | cut -f1) KB)"
