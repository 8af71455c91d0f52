#!/usr/bin/env bash
# A Form MIDlet's suite run end to end by the plain runtime ("-jar" with the MIDlet's
# class): headless, the screen once the form is current equals the golden <name>.png and
# SIGTERM ends the MIDlet in order; in a window under Xvfb, the soft keys xdotool presses
# ("Key=Label ...") reach the MIDlet's commands, the first one's change is on the screen
# as <name>-edited.png, and the last ends the MIDlet. The MIDlet prints "shown N" once the
# form is current, "edited" after the change and "command <Label>" for each command. A
# picture that differs is kept as <name>.actual.png or <name>-edited.actual.png in the
# working directory.
#
#   form_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name> <soft keys>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6 soft=$7
source "$(dirname "$0")/../session_helpers.sh"
snapshots_above() { [ "$(grep -c '^SNAPSHOT ' "$work/log")" -gt "$1" ]; }
start() {
  rm -rf "$work/home"; mkdir -p "$work/home/root"
  cp "$jar" "$work/home/root/suite.jar"
  BREVANIC_HOME=$work/home BREVANIC_TEST_EXIT=1 "$emulator" -cpu arm926 "$runtime" \
    -snapshot "$work/shot.png" -jar /suite.jar "$class" >"$work/log" 2>&1 &
  pid=$!
}
# The runtime's PNG of the screen once the MIDlet printed $1, against $2.png.
expect_picture() {
  local shots
  await 120 logged "^\[JAVA\]$1\$" || fail "no \"$1\""
  shots=$(grep -c '^SNAPSHOT ' "$work/log")
  kill -USR1 "$pid"
  await 30 snapshots_above "$shots" || fail "no snapshot"
  local differ
  differ=$(compare -metric AE "$work/shot.png" "$golden/$2.png" null: 2>&1)
  if [ "$differ" != 0 ]; then
    cp "$work/shot.png" "$2.actual.png"
    fail "$2: the screen differs from the golden in $differ pixels (kept as $2.actual.png)"
  fi
}
ended() {
  local status
  await 60 sh -c "! kill -0 $pid 2>/dev/null" || fail "the runtime did not end"
  wait "$pid"; status=$?
  pid=
  [ "$status" = 0 ] || fail "ended with status $status"
  ! logged 'Exception\|Error' || fail "an exception was reported"
}

# Headless: the form; SIGTERM destroys the MIDlet and ends the runtime.
unset DISPLAY
start
expect_picture "shown 4" "$name"
logged '^\[JAVA\]size 240 268$' || fail "no size change to 240 x 268"
kill -TERM "$pid"
ended

# In a window: the soft keys reach the commands; the first changes the form.
start_xvfb
start
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brevanic Vorx MIDP 2.0$' | head -1)
[ -n "$wid" ] || fail "no window"
xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
await 120 logged '^\[JAVA\]shown 4$' || fail "no form in the window"
first=1
for step in $soft; do
  xdotool key "${step%%=*}" || fail "xdotool key ${step%%=*}"
  await 60 logged "^\\[JAVA\\]command ${step#*=}\$" || fail "no command ${step#*=} from ${step%%=*}"
  if [ -n "$first" ]; then
    expect_picture "edited" "$name-edited"
    first=
  fi
done
ended
echo PASS
