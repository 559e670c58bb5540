#!/usr/bin/env bash
# Sets up, builds what the program needs and starts it with the given
# arguments.
#   scripts/run.sh [arguments...]         on the desktop's display
#   scripts/run.sh --xvfb [arguments...]  on a virtual X server, for a machine
#                                         without a display
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

xvfb=0
if [[ "${1:-}" == "--xvfb" ]]; then
  xvfb=1
  shift
fi
# Said before anything is installed or built.
if ((!xvfb)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "quellmor: no display to show windows on; run it in a desktop session, or on a virtual X server as: scripts/run.sh --xvfb $*" >&2
  exit 1
fi

if ((xvfb)); then
  "$root/scripts/setup.sh" --xvfb
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/app/quellmor" "$@"
fi
"$root/scripts/setup.sh"
exec "$root/build/app/quellmor" "$@"
