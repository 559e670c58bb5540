#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --test, those the
# end-to-end tests need), then configures and builds into build/.
# Does nothing that is already done.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# The eye-rest history: the SQLite driver of Qt SQL, and Qt Charts for its
# window (whose CMake package needs the OpenGL module's development files).
# The English translation: Qt's lupdate and lrelease and their CMake package.
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libgif-dev libxss-dev fonts-wqy-zenhei
  libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
  qt6-tools-dev qt6-l10n-tools)
if [[ "${1:-}" == "--test" ]]; then
  # locales: the language test builds a Chinese locale for the program;
  # x11-apps: xlogo, another program's window in the micro-rest test.
  packages+=(xvfb xauth xdotool openbox trayer x11-utils x11-xserver-utils x11-apps procps dbus-daemon faketime locales wmctrl)
  # Installing: the menu entry's and the metadata's validators, and the
  # Debian package (CPack reads its dependencies with dpkg-shlibdeps and file)
  # with lintian to check it.
  packages+=(desktop-file-utils appstream dpkg-dev file lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"$(nproc)"
