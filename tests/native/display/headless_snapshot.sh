#!/usr/bin/env bash
# Without any X server the runtime still has its screen and writes it as PNG: the task bar
# with the main window's title, the main window's white and the soft-key bar, each 5-6-5
# colour shifted to 8 bits, for the default 240x320 screen and for one turned by 90 degrees
# (the PNG of the start, by a runtime that lists the suites and ends).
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
# Below the task bar the picture is the expected one exactly; the task bar is the caption
# colour with the title drawn on it.
check() {
  local what=$1 width=$2 height=$3 bar=$4 differ
  convert "$work/shot.png" -crop "${width}x$((height - bar))+0+$bar" +repage "$work/body.png"
  convert "$work/expected.png" -crop "${width}x$((height - bar))+0+$bar" +repage "$work/body-expected.png"
  differ=$(compare -metric AE "$work/body.png" "$work/body-expected.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$what: the PNG differs from the expected picture in $differ pixels"
  convert "$work/shot.png" -crop "${width}x${bar}+0+0" +repage "$work/bar.png"
  differ=$(compare -metric AE "$work/bar.png" -size "${width}x$bar" xc:'#0040A0' null: 2>&1)
  [ "$differ" != 0 ] || fail "$what: no title on the task bar"
}
run() {
  rm -rf "$work/home" "$work/shot.png"; mkdir -p "$work/home"
  env -u DISPLAY BREVANIC_HOME="$work/home" "$emulator" -cpu arm926 "$runtime" \
    -snapshot "$work/shot.png" -list "$@" >"$work/log" 2>&1 || fail "$*: status $?"
  [ -f "$work/shot.png" ] || fail "$*: no PNG"
}

run
expected 240 320 26
check "240x320" 240 320 26
run -orientation 90 -screen 480x640
expected 640 480 52
check "480x640 turned by 90 degrees" 640 480 52
echo PASS
