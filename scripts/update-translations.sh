#!/usr/bin/env bash
# Gathers the texts of the sources into translations/quellmor_en.ts (Qt's
# lupdate, through the build target update_translations), then lists the
# entries that still want their English: translate each (Qt Linguist, or by
# hand between <translation> and </translation>, dropping type="unfinished"),
# rebuild, and run the test tst_translations.
#   scripts/update-translations.sh [build folder]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
ts="$root/translations/quellmor_en.ts"

[[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target update_translations

# Each message on one line: the unfinished ones, with their context.
left=$(awk '
  /<name>/ { gsub(/.*<name>|<\/name>.*/, ""); context = $0 }
  /<source>/ { source = $0; gsub(/.*<source>|<\/source>.*/, "", source) }
  /type="unfinished"/ { print "  [" context "] " source; n++ }
  END { exit n > 0 ? 0 : 1 }' "$ts") || { echo "Every text has its English."; exit 0; }
echo "Texts without their English in ${ts#"$root"/}:"
echo "$left"
exit 1
