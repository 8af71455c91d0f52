#!/usr/bin/env bash
# The runtime's window under Xvfb, driven by xdotool: key presses and pen strokes arrive as
# the exact packed event words the ScreenEvents program reads from the queue; ImageMagick's
# screenshot of the window equals the runtime's own PNG; turning the screen; a 480-wide
# screen; SIGTERM and closing the window end the runtime in order; the plain runtime shows
# the application manager until its window is closed.
#
#   x11_session.sh <emulator> <ScreenEvents runtime> <plain runtime>
set -uo pipefail
emulator=$1 program=$2 plain=$3
source "$(dirname "$0")/../session_helpers.sh"
events() { sed -n 's/^\[JAVA\]event //p' "$work/log" | tr '\n' ' '; }
events_at_least() { [ "$(events | wc -w)" -ge "$1" ]; }
# Runs the xdotool arguments and expects the event words that follow to be exactly $1.
expect_events() {
  local want=$1; shift
  local before
  before=$(events)
  xdotool "$@" || fail "xdotool $*"
  local count=$(($(wc -w <<<"$before") + $(wc -w <<<"$want")))
  await 20 events_at_least "$count" || fail "xdotool $*: waited for $want"
  sleep 0.3  # nothing more may come
  [ "$(events)" = "$before$want " ] || fail "xdotool $*: got '$(events)' after '$before', want '$want'"
}
# Starts a runtime with its own instance directory and waits for its window.
start() {
  local runtime=$1; shift
  rm -rf "$work/home"; mkdir -p "$work/home"
  : >"$work/log"
  BREVANIC_HOME=$work/home BREVANIC_TEST_EXIT=1 "$emulator" -cpu arm926 "$runtime" "$@" \
    >"$work/log" 2>&1 &
  pid=$!
  focus_window
}
# Asks the runtime for its PNG and compares it with a screenshot of the window, each window
# pixel block of $1 x $1 sampled down to one.
same_pictures() {
  local scale=$1
  snapshot 20
  import -window "$wid" "$work/window.png" || fail "import"
  convert "$work/window.png" -sample "$((100 / scale))%" "$work/sampled.png"
  local differ
  differ=$(compare -metric AE "$work/sampled.png" "$work/shot.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "screenshot and PNG differ in $differ pixels"
}
# The runtime ends with status 0 after an orderly stop.
stopped_in_order() {
  ended_with 0 30
  logged '^\[JAVA\]stop requested' || fail "no orderly stop"
}

start_xvfb

# 240x320 at twice the size.
start "$program" -snapshot "$work/shot.png"
await 60 logged '^\[JAVA\]ready' || fail "the program did not start"
# The character a key types follows its press (in the queue after whatever came meanwhile).
expect_events "851 860" keydown 5                            # down, typed "5"
expect_events "852" keyup 5
expect_events "563 572" keydown shift keydown 3              # "#" by shift+3
expect_events "564" keyup 3 keyup shift
expect_events "-13 -12" key F1 F2 Up                         # soft keys post nothing
expect_events "-77 -76 -116 1564" key Return BackSpace Tab a # Tab posts nothing
expect_events "-173 -172 675 676" key F4 F8                  # end; F8 is "*"
# A stroke: moving without the pen posts nothing; pressed at (100, 100) of the main window
# (window pixels 200, 252: the window begins below the 26-pixel bar), dragged, released.
expect_events "52435201 57678720 57678722" \
  mousemove --window "$wid" 20 20 mousemove --window "$wid" 200 252 mousedown 1 \
  mousemove --window "$wid" 220 272 mouseup 1
same_pictures 2
expect_events "4201" key ctrl+r                              # turned by 90 degrees
[ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = 640x480 ] ||
  fail "the turned window is not 640x480"
same_pictures 2
xdotool windowclose "$wid"
stopped_in_order

# 480x640, unscaled: the main window begins below a 52-pixel bar; SIGTERM ends it.
start "$program" -screen 480x640 -scale 1 -snapshot "$work/shot.png"
await 60 logged '^\[JAVA\]ready' || fail "the program did not start"
expect_events "5243393 5243394" mousemove --window "$wid" 10 60 click 1
same_pictures 1
kill -TERM "$pid"
stopped_in_order

# The plain runtime shows the application manager until its window is closed; the manager
# then ends the program (its class side's status 3, "end", which the test exit mode passes on).
start "$plain"
sleep 3
gone && fail "the plain runtime ended with its window open"
xdotool windowclose "$wid"
ended_with 3 30
echo PASS
