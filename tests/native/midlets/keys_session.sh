#!/usr/bin/env bash
# Key floods in a window under Xvfb, with xdotool: every press of the key-flood MIDlet gets
# its release, at xdotool's full speed and at a human pace, and Shift+3 is '#', keypad *, / and
# +, a letter and a comma come once a press with a name and a game action, with a canvas
# that paints on demand and with one that repaints from paint() all the time; SIGTERM in the
# middle of typing, while the canvas repaints, ends the runtime in order, each time.
#
# Each flood is one xdotool run (its --delay sets the pace): an xdotool start costs 0.1-0.5 s
# on a quiet machine and seconds under load, which a process per key multiplied. Every wait
# is bounded and says what it waited for.
#
#   keys_session.sh <emulator> <runtime> <jar>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3
source "$(dirname "$0")/../session_helpers.sh"
# How many lines the MIDlet printed that are exactly $1; at least $2 of them.
printed() { count "^\[JAVA\]$1\$"; }
printed_at_least() { [ "$(printed "$1")" -ge "$2" ]; }
window() {
  focus_window "$class"
  await 120 logged '^\[JAVA\]shown$' || fail "no first picture ($class)"
}
# The key $1 $2 times over.
repeated() { for ((i = 0; i < $2; i++)); do echo "$1"; done; }
# Presses key $1 $2 times, $3 ms from one press to the next (xdotool holds each key half of
# it), and expects as many presses and releases of code $4, and no other key event.
flood() {
  local key=$1 times=$2 delay=$3 code=$4
  timeout 120 xdotool key --delay "$delay" $(repeated "$key" "$times") ||
    fail "$class: xdotool failed or took over 120 s typing $times x $key"
  await 120 printed_at_least "released $code" "$times" ||
    fail "$class: $(printed "pressed $code") presses, $(printed "released $code") releases of $times"
  [ "$(printed "pressed $code")" = "$times" ] || fail "$class: $(printed "pressed $code") presses"
}

start_xvfb
for class in KeysMidlet KeysRepaintMidlet; do
  start
  window
  flood 1 100 0 49
  flood 2 20 200 50
  flood shift+3 10 0 35
  ! logged 'pressed 51' || fail "$class: Shift+3 came as 3"
  if [ "$class" = KeysMidlet ]; then
    # The numeric keypad's keys and the letters and punctuation of the PC keyboard: each
    # press once (keypad * is the device's *, as F8 is), each with a name and a game action.
    flood KP_Multiply 10 0 42
    flood KP_Divide 10 0 47
    flood KP_Add 10 0 43
    flood e 10 0 101
    flood comma 10 0 44
    ! logged '^\[JAVA\]\(unnamed\|invalid\) ' || fail "$class: $(grep -m3 -E "unnamed|invalid" "$work/log")"
  fi
  key 0
  ended
done

# SIGTERM while keys arrive (one every 20 ms from before the signal until the runtime is
# gone): an orderly end every time.
class=KeysRepaintMidlet
for round in 1 2 3 4 5; do
  start
  window
  timeout 60 xdotool key --delay 20 $(repeated 5 200) &
  typing=$!
  sleep 0.$((RANDOM % 9 + 1))
  kill -TERM "$pid"
  await 30 gone || fail "SIGTERM ignored in round $round"
  wait "$pid"; status=$?
  pid=
  [ "$status" = 0 ] || fail "round $round: ended with status $status"
  kill "$typing" 2>/dev/null
  wait "$typing"
done

echo PASS
