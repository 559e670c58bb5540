#!/usr/bin/env bash
# Builds the static Qt for 64-bit Windows that the Windows program links
# against, from Debian's own source packages, cross-compiled with mingw-w64:
# qtbase (Core, Gui, Widgets, Network, Sql, Concurrent and the Windows plug-ins,
# nothing else), Qt Charts, SQLite (for the Sql plug-in; Debian's qtbase
# source leaves out Qt's copy) and giflib (the program writes its chart as a GIF).
#
#   scripts/build-qt-windows.sh            build the cache unless it is there
#   scripts/build-qt-windows.sh --print    print the cache folder and exit
#   scripts/build-qt-windows.sh --find     print the newest complete cache, offline
#                                          (status 1 when there is none)
#
# The result goes to ~/.cache/quellmor/win64-<versions>/ (QUELLMOR_CACHE moves
# the parent folder) and is reused as long as the source versions and this
# script's recipe stay the same. The sources are fetched with `apt-get source`
# through apt options of this script's own (a deb-src list in the cache
# folder): the system's apt configuration is left alone. Where the mirror does
# not serve qt6-charts, QT_CHARTS_GIT may name a Git clone of upstream's
# qtcharts (its tag for the same release is used instead). Build folders go to
# the cache's work/ folder and are removed once the install is complete.
# Takes over an hour on two cores; -j follows JOBS (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${QUELLMOR_CACHE:-$HOME/.cache/quellmor}
jobs=${JOBS:-$(nproc)}
# Bumped whenever the way the cache is built changes, so an old cache is not reused.
recipe=1
packages=(qt6-base qt6-charts sqlite3 giflib)

say() { printf '%s\n' "$*" >&2; }

# Without touching the network: the newest complete cache, if any.
if [[ ${1:-} == --find ]]; then
  newest=$(ls -td "$cache"/win64-r$recipe-*/.complete 2>/dev/null | head -1 || true)
  [[ -n $newest ]] || exit 1
  echo "${newest%/.complete}"
  exit 0
fi

need() {
  local missing=()
  for p in "$@"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p"); done
  ((${#missing[@]} == 0)) && return 0
  say "Installing ${missing[*]}"
  local sudo=; ((EUID == 0)) || sudo=sudo
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >&2
}

# The script's own apt configuration: a deb-src list for the suites the system
# uses, its own package lists and download cache.
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
cat >"$apt_dir/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
: >"$apt_dir/empty.list"
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/empty.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o Dir::Cache::archives="$apt_dir/archives"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

# Refresh the source lists at most once a day; offline, the lists as they
# are serve, and without any the newest complete cache is taken.
stamp=$apt_dir/lists/.updated
if [[ ! -f $stamp || -n $(find "$stamp" -mmin +1440) ]]; then
  if apt-get "${apt_opts[@]}" update -qq >&2; then
    touch "$stamp"
  elif [[ ! -f $stamp ]]; then
    newest=$(ls -td "$cache"/win64-r$recipe-*/.complete 2>/dev/null | head -1 || true)
    [[ -n $newest ]] || { say "Debian's source lists cannot be fetched"; exit 1; }
    say "Debian's source lists cannot be fetched; taking ${newest%/.complete}"
    echo "${newest%/.complete}"
    exit 0
  fi
fi

src_version() { apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
key=win64-r$recipe
declare -A version
for p in "${packages[@]}"; do
  version[$p]=$(src_version "$p")
  [[ -n ${version[$p]} ]] || { say "No source package $p found"; exit 1; }
  key+=-$p-${version[$p]}
done
key=${key//[:~+]/_}
prefix=$cache/$key
if [[ ${1:-} == --print ]]; then
  echo "$prefix"
  exit 0
fi
if [[ -f $prefix/.complete ]]; then
  say "Qt for Windows is already built: $prefix"
  echo "$prefix"
  exit 0
fi

need dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build tcl \
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev xz-utils

started=$(date +%s)
# An interrupted build goes on from the last stage it finished.
work=$cache/work-$key
mkdir -p "$work/src" "$prefix"
done_stage() { [[ -f $work/.done-$1 ]]; }
finish() { touch "$work/.done-$1"; }

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }
fetch() {
  [[ -n $(srcdir "$1") ]] && return 0
  say "Fetching the source of $1 ${version[$1]}"
  (cd "$work/src" && apt-get "${apt_opts[@]}" source -qq "$1=${version[$1]}" >&2) && return 0
  # A mirror that lists a source package may still not serve its files. Qt
  # Charts' Debian source is upstream's release unchanged, so a Git clone of
  # upstream's qtcharts with the release's tag serves as well.
  local upstream=${version[$1]%-*}
  if [[ $1 == qt6-charts && -n ${QT_CHARTS_GIT:-} ]]; then
    say "Taking Qt Charts $upstream from the tag v$upstream of $QT_CHARTS_GIT"
    mkdir -p "$work/src/qt6-charts-$upstream"
    git --git-dir="$QT_CHARTS_GIT" archive "v$upstream" | tar -x -C "$work/src/qt6-charts-$upstream"
    return 0
  fi
  say "The source of $1 could not be fetched."
  [[ $1 == qt6-charts ]] && say "QT_CHARTS_GIT=<a Git clone of qtcharts> takes it from there instead."
  exit 1
}

# Debian's Qt is the host Qt (its tools run during the build); its CMake
# packages live in the multiarch folder.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar
mkdir -p "$prefix/include" "$prefix/lib"

# SQLite: the amalgamation made from Debian's source tree, compiled as one unit.
if ! done_stage sqlite; then
fetch sqlite3
say "Building SQLite"
sqlite_src=$(srcdir sqlite3)
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
# Qt's Sql plug-in asks for the columns' tables (column metadata).
$cc -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_OMIT_LOAD_EXTENSION \
  -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
$ar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"
finish sqlite
fi

# giflib: its library sources, nothing else.
if ! done_stage giflib; then
fetch giflib
say "Building giflib"
gif_src=$(srcdir giflib)
mkdir -p "$work/gif"
for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
  [[ -f $gif_src/$f.c ]] && $cc -O2 -c "$gif_src/$f.c" -o "$work/gif/$f.o"
done
$ar rcs "$prefix/lib/libgif.a" "$work/gif"/*.o
cp "$gif_src/gif_lib.h" "$prefix/include/"
finish giflib
fi

# qtbase: static, only the modules and plug-ins the program uses. Without
# Direct2D, qtbase 6.4.2 leaves the DirectWrite font database out of Qt Gui
# while the Windows plug-in still calls it: DirectWrite 3 goes too (the
# plug-in then uses the GDI font database, its default anyway).
if ! done_stage qtbase; then
fetch qt6-base
say "Configuring qtbase"
cmake -S "$(srcdir qt6-base)" -B "$work/qtbase" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DINPUT_opengl=desktop -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_oci=OFF \
  -DFEATURE_sql_db2=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
  -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" >&2
say "Building qtbase"
cmake --build "$work/qtbase" --parallel "$jobs" >&2
cmake --install "$work/qtbase" >&2
finish qtbase
fi

# Qt Charts against it.
if ! done_stage qtcharts; then
fetch qt6-charts
say "Building Qt Charts"
cmake -S "$(srcdir qt6-charts)" -B "$work/qtcharts" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF >&2
cmake --build "$work/qtcharts" --parallel "$jobs" >&2
cmake --install "$work/qtcharts" >&2
finish qtcharts
fi

for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done >"$prefix/versions.txt"
rm -rf "$work"
touch "$prefix/.complete"
took=$(($(date +%s) - started))
say "Qt for Windows built in $((took / 60)) min $((took % 60)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
