#!/usr/bin/env bash
# The canvas MIDlet sent to the background and back in a window under Xvfb: F12 sends it
# away (its Canvas hidden, the MIDlet paused), F12 again brings it back (its Canvas shown
# again), and then the arrow keys still reach the Canvas: its moved picture equals the
# golden <name>-moved.png. A picture that differs is kept as <name>-moved.actual.png in the
# working directory.
#
#   foreground_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6
source "$(dirname "$0")/../session_helpers.sh"
count() { grep -c -- "$1" "$work/log"; }
above() { [ "$(count "$1")" -gt "$2" ]; }

start_xvfb
start
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brevanic Vorx MIDP 2.0$' | head -1)
[ -n "$wid" ] || fail "no window"
xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
await 120 logged '^\[JAVA\]shown 112 200$' || fail "no first picture in the window"
shown=$(count '^\[JAVA\]visible$')
xdotool key F12 || fail "xdotool key F12"
await 60 logged '^\[JAVA\]hidden$' || fail "the first F12 did not hide the Canvas"
await 60 logged '^\[JAVA\]paused$' || fail "the first F12 did not pause the MIDlet"
xdotool key F12 || fail "xdotool key F12"
await 60 above '^\[JAVA\]visible$' "$shown" || fail "the second F12 did not show the Canvas again"
for key in Right Right Down; do
  xdotool key "$key" || fail "xdotool key $key"
  sleep 0.3
done
expect_picture "shown 128 208" "$name-moved"
xdotool key 0 || fail "xdotool key 0"
ended
echo PASS
