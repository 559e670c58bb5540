#!/usr/bin/env bash
# Makes the Debian package: installs what building and packaging need, builds
# what the package holds into build/ and leaves build/quellmor_<version>_<arch>.deb.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --package
cd "$root/build"
cpack -G DEB
