#!/usr/bin/env bash
# Installs the Debian packages the build needs, then configures and builds
# into build/. Does nothing that is already done.
#   scripts/setup.sh            what running the program needs: the program,
#                               its plug-ins and its data set
#   scripts/setup.sh --test     and the packages of the tests; builds the tests
#                               and benchmarks too
#   scripts/setup.sh --xvfb     and a virtual X server (xvfb-run) to run the
#                               program on a machine without a display
#   scripts/setup.sh --package  and what makes the Debian package (CPack reads
#                               its dependencies with dpkg-shlibdeps and file)
# The flags can be given together.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# The eye-rest history: the SQLite driver of Qt SQL, and Qt Charts for its
# window (whose CMake package needs the OpenGL module's development files).
# The English translation: Qt's lupdate and lrelease and their CMake package.
packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev libgif-dev libxcb-sync-dev libxcb-screensaver0-dev libx11-xcb-dev fonts-wqy-zenhei
  libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
  qt6-tools-dev qt6-l10n-tools)
# The idle time on Wayland desktops: Qt's Wayland client module and the
# compositors' idle protocols. Qt's Wayland CMake package names the plug-ins
# of qt6-wayland, which its development package does not depend on: without
# them the configure step stops.
packages+=(qt6-wayland-dev qt6-wayland wayland-protocols plasma-wayland-protocols)
# Calls: the sound server's client library (with its GLib main loop) and
# PipeWire's, for the microphone and a shared screen.
packages+=(pkg-config libpulse-dev libpipewire-0.3-dev)
test=0
for arg in "$@"; do
  case "$arg" in
    --test)
      test=1
      # locales: the language tests build a Chinese locale for the program;
      # x11-apps: xlogo, another program's window in the micro-rest test.
      packages+=(xvfb xauth xdotool openbox trayer x11-utils x11-xserver-utils x11-apps procps dbus-daemon faketime locales wmctrl)
      # xfwm4: a window manager that gives the keyboard to a window it raises.
      packages+=(xfwm4)
      # Installing: the menu entry's and the metadata's validators, and the
      # Debian package with lintian to check it.
      packages+=(desktop-file-utils appstream dpkg-dev file lintian)
      # A private sound server for the call tests.
      packages+=(pipewire pipewire-bin wireplumber pipewire-pulse pulseaudio-utils)
      # Wayland: the program's Wayland platform, a headless sway with its
      # screenshots and virtual keyboard, and the client library and
      # scanner for the tests' virtual pointer.
      packages+=(sway grim wtype libwayland-dev)
      # A headless weston, a compositor without a seat.
      packages+=(weston)
      # The X11 platform under sway's XWayland, and KWin's headless Wayland
      # session for a test of its own.
      packages+=(xwayland kwin-wayland)
      # GNOME Shell, headless on a virtual monitor: its own notifications
      # (served by a gjs script of the shell's), idle monitor and
      # screenshots for the GNOME test.
      packages+=(gnome-shell gjs)
      # Screen readers: the accessibility bus and its Python client, which
      # read the names the windows give their controls.
      packages+=(at-spi2-core python3-pyatspi)
      # The feed test's local data server.
      packages+=(python3)
      ;;
    --xvfb) packages+=(xvfb xauth) ;;
    --package) packages+=(dpkg-dev file) ;;
    *)
      echo "usage: $0 [--test] [--xvfb] [--package]" >&2
      exit 2
      ;;
  esac
done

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

# Configured again after any install, so that the build sees what came.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
elif ((${#missing[@]})); then
  cmake "$build"
fi
if ((test)); then
  cmake --build "$build" -j"$(nproc)"
else
  cmake --build "$build" -j"$(nproc)" --target quellmor_program
fi
