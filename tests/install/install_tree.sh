#!/usr/bin/env bash
# cmake --install into a prefix of its own: the program folder whole under
# lib/quellmor (the executable beside its plug-ins, data set and the shipped
# config.ini), the command bin/quellmor, the menu entry, the icons and the
# AppStream metadata, which pass desktop-file-validate and appstreamcli.
#   install_tree.sh <build folder> <source folder> <version>
set -euo pipefail
BUILD=${1:?usage: install_tree.sh <build folder> <source folder> <version>}
SOURCE=${2:?}
VERSION=${3:?}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The validators' caches and temporary files stay in the test's folder.
mkdir -p "$WORK/home" "$WORK/tmp"
export HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" TMPDIR="$WORK/tmp"
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$WORK/prefix with space"
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
program="$prefix/lib/quellmor"
id=example.quellmor.Quellmor

# The program folder, whole.
for f in quellmor config.ini plugins/quellmor_history.so plugins/quellmor_historydb.so plugins/quellmor_calls.so \
  plugins/quellmor_network.so img/qlm/1920.1080.gif img/qlm/drawn.sha256 img/led/0.gif img/led/point.gif img/startbox.gif \
  web/xml/defaultNews.xml web/img/ADimg.gif web/xml/en/defaultNews.xml web/img/en/ADimg.gif; do
  [[ -f "$program/$f" ]] || fail "$f is not in the installed program folder"
done
# Every plug-in the build made, also those built only where their
# libraries are (quellmor_wayland).
for f in "$BUILD"/app/plugins/*.so; do
  [[ -f "$program/plugins/${f##*/}" ]] || fail "plugins/${f##*/} is not in the installed program folder"
done
[[ -x "$program/quellmor" ]] || fail "the installed program cannot be run"
cmp -s "$program/config.ini" "$SOURCE/assets/config.ini" || fail "config.ini is not the shipped one"
leftovers=$(cd "$program" && find . -name 'history.db*' -o -name '*.tmp' -o -name '*.damaged' -o -name 'config.ini.*')
[[ -z "$leftovers" ]] || fail "the build's own files were installed: $leftovers"
(cd "$program/img/qlm" && sha256sum --quiet -c drawn.sha256) || fail "the chart pictures do not match their list"

# The command: a relative link to the program, which resolves to its folder.
[[ -L "$prefix/bin/quellmor" ]] || fail "bin/quellmor is not a link"
[[ "$(readlink "$prefix/bin/quellmor")" == ../lib/quellmor/quellmor ]] ||
  fail "bin/quellmor points to $(readlink "$prefix/bin/quellmor")"
[[ "$(env -u DISPLAY -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 HOME="$WORK" "$prefix/bin/quellmor" --version)" == "Quellmor $VERSION" ]] ||
  fail "bin/quellmor --version"

# The menu entry, and what it names: the command and the icon.
desktop="$prefix/share/applications/$id.desktop"
[[ -f "$desktop" ]] || fail "no menu entry"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate: $out"
key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
[[ -x "$prefix/bin/$(key Exec | cut -d' ' -f1)" ]] || fail "the entry's command $(key Exec) is not in bin/"
[[ "$(key Name)" == Quellmor && "$(sed -n 's/^Name\[zh_CN\]=//p' "$desktop")" == Quellmor电脑版 ]] ||
  fail "the entry's names"
icon=$(key Icon)
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -f "$png" ]] || fail "no ${size}x${size} icon"
  # The PNG header: signature, then the width and height of IHDR.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w $h" == "$size $size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "no SVG icon"

# The AppStream metadata, and the entry it names.
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata names another entry"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metadata's release is not $VERSION"
echo "1 passed, 0 failed"
