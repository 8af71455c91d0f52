#!/usr/bin/env bash
# A Form MIDlet's suite run end to end by the plain runtime ("-jar" with the MIDlet's
# class): headless, the screen once the form is current equals the golden <name>.png and
# SIGTERM ends the MIDlet in order; in a window under Xvfb, the soft keys xdotool presses
# ("Key=Label[=Picture] ...") reach the MIDlet's commands, and the last ends the MIDlet.
# The MIDlet prints "shown N" once the form is current and "command <Label>" for each
# command; a step with a picture waits for the MIDlet to print that word, and the screen
# then equals <name>-<Picture>.png. A picture that differs is kept as <name>.actual.png or
# <name>-<Picture>.actual.png in the working directory.
#
#   form_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name> <soft keys>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6 soft=$7
source "$(dirname "$0")/../session_helpers.sh"
# Headless: the form; SIGTERM destroys the MIDlet and ends the runtime.
unset DISPLAY
start
expect_picture "shown 5" "$name"
logged '^\[JAVA\]size 240 268$' || fail "no size change to 240 x 268"
kill -TERM "$pid"
ended

# In a window: the soft keys reach the commands; the first changes the form.
start_xvfb
start
focus_window
await 120 logged '^\[JAVA\]shown 5$' || fail "no form in the window"
for step in $soft; do
  IFS== read -r key label picture <<<"$step"
  key "$key"
  await 60 logged "^\\[JAVA\\]command $label\$" || fail "no command $label from $key"
  [ -z "$picture" ] || expect_picture "$picture" "$name-$picture"
done
ended
echo PASS
