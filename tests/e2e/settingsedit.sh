# Sets settings in the test's copy of the program folder: each key=value
# replaces the key's line in [basec] of config.ini, or is added there (a
# program folder from an older release may lack the key). Sourced by the
# session helpers, after $WORK and fail are defined.
#   set_settings nexts=1 micromin=0 autohide=False
set_settings() {
  local ini="$WORK/app/config.ini" pair
  [[ -f "$ini" ]] || fail "no config.ini in the program copy"
  for pair in "$@"; do
    sed -i "/^${pair%%=*}=/d" "$ini"
    sed -i "s/^\[basec\]/[basec]\n$pair/" "$ini"
    grep -qx -- "$pair" "$ini" || fail "could not set $pair in config.ini"
  done
}
