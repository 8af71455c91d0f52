#!/usr/bin/env bash
# A MIDlet suite's JAR run end to end by the plain runtime ("-jar" with the MIDlet's class):
# headless, the screen after the first picture equals the golden <name>.png and SIGTERM ends
# the MIDlet in order; in a window under Xvfb, the arrow keys xdotool presses move the
# MIDlet's marker, the screen then equals <name>-moved.png, and key 0 makes the MIDlet end
# itself. The MIDlet prints "shown X Y" once each picture with its marker at X, Y is on the
# screen. A picture that differs is kept as <name>.actual.png or <name>-moved.actual.png in
# the working directory. With soft keys given ("Key=Label ..."), each key is pressed in the
# window and the MIDlet must print "command <Label>"; the last command ends the MIDlet
# instead of key 0.
#
#   midlet_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name>
#                     <first X Y> <keys> <moved X Y> [<soft keys>]
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6 first=$7 moves=$8 moved=$9
soft=${10:-}
source "$(dirname "$0")/../session_helpers.sh"
# The MIDlet printed "shown $1" and the screen becomes $golden/$2.png: its line comes after
# its paint, but the copy to the screen may come later (a copy within 16 ms of the one
# before waits for the refresh timer).
shown() {
  await 120 logged "^\[JAVA\]shown $1\$" || fail "no \"shown $1\""
  screen_becomes "$2" 60
}
# Headless: the first picture; SIGTERM destroys the MIDlet and ends the runtime.
unset DISPLAY
start
shown "$first" "$name"
kill -TERM "$pid"
ended

# In a window: keys move the marker; key 0 ends the MIDlet, which ends the runtime.
start_xvfb
start
focus_window
await 120 logged "^\[JAVA\]shown $first\$" || fail "no first picture in the window"
keys $moves
shown "$moved" "$name-moved"
if [ -n "$soft" ]; then
  for step in $soft; do
    key "${step%%=*}"
    await 60 logged "^\[JAVA\]command ${step#*=}\$" || fail "no command ${step#*=} from ${step%%=*}"
  done
else
  key 0
fi
ended
echo PASS
