#!/usr/bin/env bash
# The Debian package, built with CPack into the folder given (left there for
# the installed-program test): its dependencies read from the binaries, no
# maintainer scripts, and lintian finds no error in it.
#   package_deb.sh <build folder> <package folder>
set -euo pipefail
BUILD=${1:?usage: package_deb.sh <build folder> <package folder>}
OUT=${2:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
# CPack's and lintian's temporary files (lintian's databases, ...) stay in a
# folder of the test's own that goes away with it.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home"
export HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" TMPDIR="$WORK"

rm -rf "$OUT"
mkdir -p "$OUT"
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$OUT/cpack.log")"
rm -rf "$OUT/_CPack_Packages"
debs=("$OUT"/*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
echo "Depends: $depends"
# Read from the program and its plug-ins (Qt Charts only from the history
# window's, Qt Network only from the network's), and the run-time needs
# named by hand.
for need in libc6 libqt6core6 libqt6widgets6 libqt6charts6 libqt6sql6 libqt6network6 libqt6sql6-sqlite qt6-wayland \
  fonts-wqy-zenhei; do
  grep -Eq "(^|, |\| )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need"
done
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | LC_ALL=C sort | tr '\n' ' ')
[[ "$control" == "control md5sums " ]] || fail "the package's control holds: $control"
contents=$(dpkg-deb -c "$deb")
grep -q ' ./usr/bin/quellmor -> ../lib/quellmor/quellmor$' <<<"$contents" || fail "no /usr/bin/quellmor link"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$OUT/lintian.log" 2>&1 || status=$?
cat "$OUT/lintian.log"
((${status:-0} == 0)) || fail "lintian found errors"
echo "1 passed, 0 failed"
