#!/usr/bin/env bash
# The items MIDlet's suite run end to end by the plain runtime: headless, installed from its
# JAD by the command line and run until its menu shows, then started with "-jar" and its
# List menu against the golden items-menu.png; in a window under Xvfb, a tap of the pen on the menu's
# "Form" opens the form of every item kind (items-form.png), keys change its choice groups,
# the pop-up choice, the gauge and the date field (each change printed by the MIDlet's item
# state listener),
# the soft keys show the values (items-form-changed.png), go back to the menu and end it.
#
#   items_session.sh <emulator> <runtime> <jar> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 golden=$4 class=ItemsMidlet
source "$(dirname "$0")/../session_helpers.sh"

unset DISPLAY
# Installed from the JAD beside the JAR, it runs from the suite store.
home=$work/installed
mkdir -p "$home/root"
cp "$jar" "${jar%.jar}.jad" "$home/root/"
brevanic -install file:////items.jad -force || fail "the install ended with $?"
run_until menu -run 1

start
expect_picture "menu" items-menu
kill -TERM "$pid"
ended

start_xvfb
start
focus_window
await 120 logged '^\[JAVA\]menu$' || fail "no menu in the window"
# The menu on the screen before the pen: the MIDlet's line is only a guess that it is.
screen_becomes items-menu 60
# The pen on the menu's second row (24-pixel rows below the 26-pixel bar, the window at
# twice the screen's size).
xdotool mousemove --window "$wid" 120 124 click 1 || fail "xdotool click"
await 60 logged '^\[JAVA\]select Form$' || fail "the pen chose nothing"
expect_picture "form" items-form
# Keys: "key ... =line" presses the keys, then waits for the MIDlet to print the line.
for step in "Down Return=state Size 1" "Down Down Return=state Toppings X_" \
            "Down Down Return=" "Down Return=state Colour 1" "Down Right=state Volume 6" \
            "Down Down 2 Return=state Day 1764633600000" "Prior=command Show"; do
  presses=${step%%=*} line=${step#*=}
  keys $presses
  # A step without a line opens the pop-up list: give it time to take the keys after it.
  if [ -z "$line" ]; then sleep 2; continue; fi
  await 60 logged "^\\[JAVA\\]$line\$" || fail "no \"$line\" after $presses"
done
logged '^\[JAVA\]values Size=1 Toppings=X_ Colour=Green Volume=6 Day=1764633600000$' ||
  fail "the values differ"
sleep 1  # the form window's repaint after the command
expect_picture "values Size=1 Toppings=X_ Colour=Green Volume=6 Day=1764633600000" items-form-changed
key Next
await 60 logged '^\[JAVA\]command Back$' || fail "no Back"
sleep 0.5
key Next
await 60 logged '^\[JAVA\]command Exit$' || fail "no Exit"
ended
echo PASS
