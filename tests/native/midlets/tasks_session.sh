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

brevanic -install "file:////$(basename "$canvas")" -force || fail "the canvas suite did not install"

# In a window: the runtime with -run $1 (or the options given).
run_window() {
  if [ $# = 1 ]; then start_window -run "$1"; else start_window "$@"; fi
}

start_xvfb
# -ginstall in a window: the install task screen asks (the suite's details: Continue; the
# folder: OK; unsigned: Yes), "Launch it now?" No, and the result form's Yes ends the runtime.
run_window -ginstall file:////failing.jad
screen_becomes tasks-install-confirm 120
key F1
screen_becomes tasks-install-folder 60
key F1
screen_becomes tasks-install-unsigned 60
key F1
screen_becomes tasks-install-installed 120
key F2
screen_becomes tasks-install-result 60
key F1
ended_with 0

reason='Error: java.lang.RuntimeException: the probe fails to be made'
(unset DISPLAY; brevanic -run 2) \
  && fail "headless: -run of the failing suite ended with 0"
logged "$reason" || fail "headless: no reason on the console"

run_window 2
screen_becomes tasks-dialogue 120
key F1
ended_with 1
logged "$reason" || fail "no reason on the console after the dialogue"

run_window 1
await 120 logged '^\[JAVA\]shown 112 200$' || fail "no first picture"
key F4
screen_becomes tasks-end-question 60
shown=$(count '^\[JAVA\]visible$')
key F2
await 60 above '^\[JAVA\]visible$' "$shown" || fail "Keep running did not show the MIDlet again"
key F11
screen_becomes tasks-background 60
key F1
await 60 logged '^\[JAVA\]paused$' || fail "OK on the background question did not pause the MIDlet"
screen_becomes tasks-background-info 60
shown=$(count '^\[JAVA\]visible$')
key F1
await 60 above '^\[JAVA\]visible$' "$shown" || fail "OK on the information did not bring the MIDlet back"
key Right
await 60 logged '^\[JAVA\]shown 120 200$' || fail "no key reached the MIDlet after the background"
key 5
await 60 logged '^\[JAVA\]pausing$' || fail "key 5 did not pause the MIDlet"
screen_becomes tasks-list 60
shown=$(count '^\[JAVA\]visible$')
key Return
await 60 above '^\[JAVA\]visible$' "$shown" || fail "selecting the row did not start the MIDlet again"
key F4
screen_becomes tasks-end-question 60
key F1
ended_with 0
echo PASS
