#!/usr/bin/env bash
# Text typed by a person reaches a MIDlet: the text MIDlet's suite run by the plain runtime
# in a window under Xvfb whose keyboard has keys for "ö", "ł"/"Ł", "ж" and "中" (as a
# layout would: Latin-1, legacy and Unicode keysyms). xdotool types ASCII and non-ASCII
# text into the TextBox, the keypad adds letters by multi-tap, Backspace deletes one, and
# the MIDlet's "Read" command (Page Up) prints the caret and the text it reads back; the
# screen then equals the golden <name>-box.png. A longer typing after it, and the name
# field's, bring more reports than the class side's count of them (32), so the editor drops
# its edits as told while the text read back stays exact. "Form" (Page Down) shows a Form of
# text fields of several constraints: what is typed into each (Down goes to the next) comes
# back as far as the constraints let it, in <name>-form.png with the PIN masked; "Exit"
# (Page Down) ends the MIDlet.
#
#   text_session.sh <emulator> <runtime> <jar> <MIDlet class> <golden dir> <name>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3 class=$4 golden=$5 name=$6
source "$(dirname "$0")/../session_helpers.sh"

start_xvfb
start
focus_window
# Keys of their own, bound while the runtime is connected (Xvfb resets the keyboard when its
# last client leaves) so that its presenter reads the changed mapping before the keys come.
# Without them xdotool binds a spare key to each such character only while it sends it and
# takes the binding back at once, often before any client could read it.
xmodmap -e 'keycode 93 = odiaeresis Odiaeresis' -e 'keycode 97 = lstroke Lstroke' \
  -e 'keycode 103 = Cyrillic_zhe Cyrillic_ZHE' -e 'keycode 120 = U4E2D' || fail "xmodmap"
await 120 logged '^\[JAVA\]shown box$' || fail "no text box in the window"
xdotool type --delay 50 'Hi, wörld! ł ж 中' || fail "xdotool type"
xdotool key Prior
await 60 logged '^\[JAVA\]box 16 Hi, w\\u00f6rld! \\u0142 \\u0436 \\u4e2d$' || fail "the typed text did not come back"
# Multi-tap on the keypad: 4 4 is "h", 3 3 "e" (another key ends the letter before it).
xdotool key --delay 200 space KP_4 KP_4 KP_3 KP_3
sleep 1.5
xdotool key BackSpace KP_5 KP_5 KP_5
sleep 1.5
xdotool key Prior
await 60 logged '^\[JAVA\]box 19 Hi, w\\u00f6rld! \\u0142 \\u0436 \\u4e2d hl$' || fail "the keypad's letters did not come back"
expect_picture 'box 19 .*hl' "$name-box"
# Long typing with corrections: well past the class side's count of the reports it heard
# (TextContent.REPORTS_PER_COUNT, 32), which drops the editor's edits as it goes; the text
# read back must be exactly what was typed.
xdotool type --delay 50 ' the quick brown fxo'
xdotool key --delay 50 BackSpace BackSpace
xdotool type --delay 50 'ox jumps over the lazy dog'
xdotool key Prior
await 60 logged '^\[JAVA\]box 63 Hi, w\\u00f6rld! \\u0142 \\u0436 \\u4e2d hl the quick brown fox jumps over the lazy dog$' \
  || fail "the long typing did not come back"

# The form: the name field has the focus; refused characters leave no trace.
xdotool key Next
await 60 logged '^\[JAVA\]shown form$' || fail "no form"
# More reports than a count into the name field (25 characters, 12 deleted).
xdotool type --delay 50 'Łukasz Möller, Anna Nowak'
xdotool key --delay 50 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
  BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool key Down
xdotool type --delay 50 '12a34x5'
xdotool key Down
xdotool type --delay 50 -- '-1.5.0'
xdotool key Down
xdotool type --delay 50 '+48 (12) 345-67a'
xdotool key Prior
expect_picture 'form Name=\\u0141ukasz M\\u00f6ller PIN=1234 Amount=-1.50 Phone=+48 (12) 345-67 changes 60' "$name-form"
xdotool key Next
ended
echo PASS
