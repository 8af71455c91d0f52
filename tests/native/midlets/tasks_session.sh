#!/usr/bin/env bash
# The task manager and the error dialogue of installed suites run with "-run", headless and in
# a window under Xvfb with keys from xdotool; its screens against reviewed goldens
# (tasks-*.png; a picture that differs is kept as <name>.actual.png in the working folder).
# - "-ginstall" of a suite in a window runs the install task screen: its questions, the
#   installed form and the result form, whose Yes ends the runtime.
# - A MIDlet whose constructor throws: headless, -run ends at once with the reason on the
#   console; in a window the error dialogue shows it too, and -run ends when its OK is chosen.
# - The canvas MIDlet: the End key (F4) asks whether to end it, "Keep running" shows it
#   again; the task manager's key (F11) asks about the background, OK pauses the MIDlet and
#   OK on the information brings it back with its keys; when it pauses itself (key 5) the
#   running list shows it, and selecting the row starts it again; End key and "End now" end
#   it and the runtime.
#
#   tasks_session.sh <emulator> <runtime> <canvas jad> <probe jad> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 canvas=$3 probe=$4 golden=$5
source "$(dirname "$0")/../session_helpers.sh"
unset BREVANIC_TEST_EXIT
home=$work/home
mkdir -p "$home/root"
cp "$canvas" "${canvas%.jad}.jar" "$home/root/"
cp "$probe" "${probe%.jad}.jar" "$home/root/"
# The probe suite once more, its constructor made to throw.
{ cat "$probe"; echo "Probe-Fail: construct"; } >"$home/root/failing.jad"
brevanic() { BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" "$@"; }
count() { grep -c -- "$1" "$work/log"; }
above() { [ "$(count "$1")" -gt "$2" ]; }

brevanic -install "file:////$(basename "$canvas")" -force >"$work/log" 2>&1 \
  || fail "the canvas suite did not install"

# In a window: the runtime with -run $1 (or the options given), its snapshots in
# $work/shot.png.
run_window() {
  local options=("$@")
  [ $# = 1 ] && options=(-run "$1")
  BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" -snapshot "$work/shot.png" \
    "${options[@]}" >"$work/log" 2>&1 &
  pid=$!
  await 60 snapshots_above 0 || fail "no snapshot at start"
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brevanic Vorx MIDP 2.0$' | head -1)
  [ -n "$wid" ] || fail "no window"
  xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
}
# The screen equals $golden/$1.png within $2 seconds (a screen without a line to wait for).
await_picture() {
  local shots deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    shots=$(grep -c '^SNAPSHOT ' "$work/log")
    kill -USR1 "$pid"
    await 30 snapshots_above "$shots" || fail "no snapshot"
    [ "$(compare -metric AE "$work/shot.png" "$golden/$1.png" null: 2>&1)" = 0 ] && return 0
    sleep 0.5
  done
  cp "$work/shot.png" "$1.actual.png"
  fail "$1: the screen differs from the golden (kept as $1.actual.png)"
}
# Ends with status $1.
ended_with() {
  local status
  await 60 sh -c "! kill -0 $pid 2>/dev/null" || fail "the runtime did not end"
  wait "$pid"; status=$?
  pid=
  [ "$status" = "$1" ] || fail "ended with status $status, not $1"
}
key() { xdotool key "$1" || fail "xdotool key $1"; }

start_xvfb
# -ginstall in a window: the install task screen asks (the suite's details: Continue; the
# folder: OK; unsigned: Yes), "Launch it now?" No, and the result form's Yes ends the runtime.
run_window -ginstall file:////failing.jad
await_picture tasks-install-confirm 120
key F1
await_picture tasks-install-folder 60
key F1
await_picture tasks-install-unsigned 60
key F1
await_picture tasks-install-installed 120
key F2
await_picture tasks-install-result 60
key F1
ended_with 0

reason='Error: java.lang.RuntimeException: the probe fails to be made'
(unset DISPLAY; brevanic -run 2 >"$work/log" 2>&1) \
  && fail "headless: -run of the failing suite ended with 0"
logged "$reason" || fail "headless: no reason on the console"

run_window 2
await_picture tasks-dialogue 120
key F1
ended_with 1
logged "$reason" || fail "no reason on the console after the dialogue"

run_window 1
await 120 logged '^\[JAVA\]shown 112 200$' || fail "no first picture"
key F4
await_picture tasks-end-question 60
shown=$(count '^\[JAVA\]visible$')
key F2
await 60 above '^\[JAVA\]visible$' "$shown" || fail "Keep running did not show the MIDlet again"
key F11
await_picture tasks-background 60
key F1
await 60 logged '^\[JAVA\]paused$' || fail "OK on the background question did not pause the MIDlet"
await_picture tasks-background-info 60
shown=$(count '^\[JAVA\]visible$')
key F1
await 60 above '^\[JAVA\]visible$' "$shown" || fail "OK on the information did not bring the MIDlet back"
key Right
await 60 logged '^\[JAVA\]shown 120 200$' || fail "no key reached the MIDlet after the background"
key 5
await 60 logged '^\[JAVA\]pausing$' || fail "key 5 did not pause the MIDlet"
await_picture tasks-list 60
shown=$(count '^\[JAVA\]visible$')
key Return
await 60 above '^\[JAVA\]visible$' "$shown" || fail "selecting the row did not start the MIDlet again"
key F4
await_picture tasks-end-question 60
key F1
ended_with 0
echo PASS
