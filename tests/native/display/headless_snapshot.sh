#!/usr/bin/env bash
# Without any X server the runtime still has its screen and writes it as PNG: the task bar,
# the main window's white and the soft-key bar, each 5-6-5 colour shifted to 8 bits, for the
# default 240x320 screen and for one turned by 90 degrees.
#
#   headless_snapshot.sh <emulator> <plain runtime>
set -uo pipefail
emulator=$1 runtime=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The expected picture: width, height, bar height.
expected() {
  convert -size "$1x$2" xc:'#F8FCF8' -fill '#0040A0' -draw "rectangle 0,0 $(($1 - 1)),$(($3 - 1))" \
    -fill '#D8D8D8' -draw "rectangle 0,$(($2 - $3)) $(($1 - 1)),$(($2 - 1))" "$work/expected.png"
}
check() {
  local differ
  differ=$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$1: the PNG differs from the expected picture in $differ pixels"
}
run() {
  rm -rf "$work/home" "$work/shot.png"; mkdir -p "$work/home"
  env -u DISPLAY BREVANIC_HOME="$work/home" "$emulator" -cpu arm926 "$runtime" \
    -snapshot "$work/shot.png" "$@" >"$work/log" 2>&1 || fail "$*: status $?"
  [ -f "$work/shot.png" ] || fail "$*: no PNG"
}

run
expected 240 320 26
check "240x320"
run -orientation 90 -screen 480x640
expected 640 480 52
check "480x640 turned by 90 degrees"
echo PASS
