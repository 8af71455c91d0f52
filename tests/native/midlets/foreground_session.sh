#!/usr/bin/env bash
# The canvas MIDlet sent to the background and back in a window under Xvfb: F12 sends it
# away (its Canvas hidden, the MIDlet paused), F12 again brings it back (its Canvas shown
# again), and then the arrow keys still reach the Canvas: its moved picture equals the
# golden <name>-moved.png. A picture that differs is kept as <name>-moved.actual.png in the
# working directory. Then the same with a Canvas whose paints are slow (below).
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

# A Canvas whose every paint takes 400 ms more: F12 finds the event thread in a paint, yet
# the Canvas is hidden before the MIDlet is paused (after which the program is frozen), and
# on the return it is shown once, with no hide after it once the event thread has caught up
# with what the window posted meanwhile (a key's picture comes after that).
start -Dcanvas.paint=400
focus_window
await 120 logged '^\[JAVA\]shown 112 200$' || fail "slow paints: no first picture"
shown=$(count '^\[JAVA\]visible$')
key F12
await 60 logged '^\[JAVA\]paused$' || fail "slow paints: F12 did not pause the MIDlet"
order=$(sed -n 's/^\[JAVA\]\(hidden\|paused\)$/\1/p' "$work/log" | paste -sd,)
[ "$order" = "hidden,paused" ] || fail "slow paints: not hidden before the pause ($order)"
key F12
await 60 above '^\[JAVA\]visible$' "$shown" || fail "slow paints: the Canvas was not shown again"
key Right
await 120 logged '^\[JAVA\]shown 120 200$' || fail "slow paints: no picture after the return"
[ "$(count '^\[JAVA\]hidden$'),$(count '^\[JAVA\]visible$')" = "1,$((shown + 1))" ] ||
  fail "slow paints: hidden $(count '^\[JAVA\]hidden$') and shown $(count '^\[JAVA\]visible$') times"
key 0
ended
echo PASS
