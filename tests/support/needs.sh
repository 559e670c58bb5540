#!/usr/bin/env bash
# Runs a test command once the tools it needs are there, and fails at once
# with the missing tool's name otherwise, so a machine without them shows a
# failing test rather than none.
#   needs.sh <program or /path/of/a/file>... -- <command> [arguments...]
missing=()
while (($#)) && [[ "$1" != -- ]]; do
  if [[ "$1" == /* ]]; then
    [[ -e "$1" ]] || missing+=("$1")
  else
    command -v "$1" >/dev/null 2>&1 || missing+=("$1")
  fi
  shift
done
if [[ "${1:-}" != -- ]] || (($# < 2)); then
  echo "usage: needs.sh <tool>... -- <command> [arguments...]" >&2
  exit 2
fi
shift
if ((${#missing[@]})); then
  echo "FAIL: needs ${missing[*]}: run scripts/setup.sh --test" >&2
  exit 1
fi
exec "$@"
