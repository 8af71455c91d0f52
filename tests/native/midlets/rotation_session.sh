#!/usr/bin/env bash
# The canvas MIDlet in a window under Xvfb turned with Ctrl+R through 90, 180 and 270 degrees
# and back upright: at each turn the MIDlet paints the turned screen anew and the soft-key bar
# with its labels lies along its bottom. The screen, as the windows see it, is the golden
# <name>-landscape.png at 90 and 270 degrees and <name>.png at 0 and 180. The soft keys still
# give their commands after the turns. A picture that differs is kept as <golden>.actual.png
# in the working directory.
#
#   rotation_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6
source "$(dirname "$0")/../session_helpers.sh"

start_xvfb
start
focus_window
await 120 logged '^\[JAVA\]shown 112 200$' || fail "no first picture in the window"
screen_becomes "$name" 60
for golden_name in "$name-landscape" "$name" "$name-landscape"; do
  key ctrl+r
  screen_becomes "$golden_name" 60
done
key Prior
await 60 logged '^\[JAVA\]command Home$' || fail "no command Home from the left soft key at 270 degrees"
key ctrl+r
screen_becomes "$name" 60
key Next
await 60 logged '^\[JAVA\]command Exit$' || fail "no command Exit from the right soft key upright again"
ended
echo PASS
