#!/usr/bin/env bash
# Permission questions while the MIDlet switches screens inside showNotify, in a window under
# Xvfb. The switches MIDlet's suite is installed unsigned (network access asks); its Canvases
# take 300 ms in showNotify and then switch to each other, one of its threads opens a socket
# three times and another asks isShown() over and over. Each question must come up (the
# root question's Yes and No soft keys, as the permission goldens have them), the isShown()
# thread must go on answering while it stands, and "No, this time only" must refuse that
# open; the MIDlet then ends itself. The scheduler's lock and the LCDUI lock once met here:
# the question was never drawn and the keys did nothing.
#
#   switches_session.sh <emulator> <runtime> <switches jad> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 jad=$3 golden=$4
source "$(dirname "$0")/../session_helpers.sh"
unset BREVANIC_TEST_EXIT
home=$work/home
key_pause=0.4
# The soft keys of the root question ("Yes", "No").
soft_keys=(-crop 240x26+0+294)

mkdir -p "$home/root"
cp "$jad" "${jad%.jad}.jar" "$home/root/"
(unset DISPLAY; brevanic -install file:////switches.jad -force) || fail "the install ended with $?"
start_xvfb
start_window -run 1
for n in 1 2 3; do
  screen_becomes permission-question 120 "${soft_keys[@]}"
  checks=$(count '^\[JAVA\]isShown ')
  await 120 above '^\[JAVA\]isShown ' "$checks" ||
    fail "question $n: isShown() stopped while the question stood"
  keys Next
  screen_becomes permission-no 120
  keys Prior
  await 120 logged "^\[JAVA\]asked $n refused\$" || fail "question $n was not answered"
done
await 120 logged '^\[JAVA\]switches done$' || fail "the MIDlet did not finish"
ended_with 0 120
echo PASS
