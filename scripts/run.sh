#!/usr/bin/env bash
# Sets up, builds and starts the program with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "quellmor: no display to show windows on; run it in a desktop session, or without one as: xvfb-run -a scripts/run.sh $*" >&2
  exit 1
fi
exec "$root/build/app/quellmor" "$@"
