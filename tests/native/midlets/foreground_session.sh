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

start_xvfb
start
focus_window
await 120 logged '^\[JAVA\]shown 112 200$' || fail "no first picture in the window"
shown=$(count '^\[JAVA\]visible$')
key F12
await 60 logged '^\[JAVA\]hidden$' || fail "the first F12 did not hide the Canvas"
await 60 logged '^\[JAVA\]paused$' || fail "the first F12 did not pause the MIDlet"
key F12
await 60 above '^\[JAVA\]visible$' "$shown" || fail "the second F12 did not show the Canvas again"
keys Right Right Down
expect_picture "shown 128 208" "$name-moved"
key 0
ended
echo PASS
