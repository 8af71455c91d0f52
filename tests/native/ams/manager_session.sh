#!/usr/bin/env bash
# The application manager in a window under Xvfb, driven by keys as a person would. The
# executable runs alone, copied into an empty folder: its texts, pictures and help are its
# own. Started without arguments it lists nothing, and Ctrl+H shows the help over it; "Install" searches the device, which holds two suites
# (a JAD with its JAR each) in one folder, and each is installed from that list through the
# install task screen (a first install cancelled at its confirmation); the canvas
# suite's JAD gives it two MIDlets, listed as rows of their own after it; a suite's details;
# the list again after F12 twice (the background and back), its row still selected;
# a launch of the second MIDlet (the canvas MIDlet draws under a task bar that names it, key
# 0 ends it, the manager comes back with that row selected); the End key ends the runtime. Started again with "-run" of
# that suite, it offers the suite's MIDlets; after the chosen one ran, the manager lists all
# with that MIDlet's row selected; a removal after its question takes the suite's files.
# Each screen is compared with a golden <name>.png of the folder given; a screen that differs
# is kept as <name>.actual.png in the working directory.
#
#   manager_session.sh <emulator> <runtime> <golden dir> <canvas.jad> <canvas.jar>
#                      <demo.jad> <demo.jar>
set -uo pipefail
emulator=$1 runtime=$2 golden=$3
shift 3
source "$(dirname "$0")/../session_helpers.sh"
mkdir "$work/alone"
cp "$runtime" "$work/alone/brevanic"
runtime=$work/alone/brevanic

home=$work/home
appdb=$home/root/Windows/appdb
mkdir -p "$home/root/Apps"
sed 's/^MIDlet-1: .*/MIDlet-1: First, , CanvasMidlet\nMIDlet-2: Second, , CanvasMidlet/' "$1" \
  >"$home/root/Apps/canvas.jad"
cp "$2" "$3" "$4" "$home/root/Apps/"

# Keys a person presses, 0.4 seconds apart.
key_pause=0.4
# The storage names that have files in the suites' folder.
suites() { ls "$appdb" | grep -o '^s[0-9]*_' | sort -u; }

# The End key at the top folder ends the runtime, with status 0 and no exception.
end_by_end_key() {
  keys F4
  ended
}
launch_second_midlet() {
  await 120 logged '^\[JAVA\]shown 112 200$' || fail "the MIDlet did not start"
  # Its canvas has no title: the task bar names the MIDlet.
  screen_becomes manager-midlet-bar 60 -crop 240x26+0+0
  keys 0
  screen_becomes manager-launched 60
}

start_xvfb
start_window
screen_becomes manager-empty 60
key ctrl+h
screen_becomes manager-help 60
keys Return
screen_becomes manager-empty 60

# Install from storage: the search lists each JAD once (its JAR beside it is not offered).
# The install task screen asks to confirm (Continue / Cancel); Cancel gives the job up with
# nothing installed.
keys F1
screen_becomes manager-files 60
keys F1
screen_becomes task-confirm 60
keys F2
screen_becomes task-cancelled 60
keys F1
screen_becomes manager-empty 60
[ -z "$(suites)" ] || fail "the cancelled install left files: $(suites)"
# Continue, the folder, the unsigned suite's warning (Yes), then "Launch it now?" (No).
keys F1
screen_becomes manager-files 60
keys F1
screen_becomes task-confirm 60
keys F1
screen_becomes task-folder 60
keys F1
screen_becomes task-unsigned 60
keys F1
screen_becomes task-installed 60
keys F2
screen_becomes manager-one 60
keys F1
screen_becomes manager-files 60
keys Down F1
keys F1 F1 F1
screen_becomes task-installed-second 60
keys F2
screen_becomes manager-two 60
[ "$(suites | wc -l)" = 2 ] || fail "not two suites' files: $(suites)"

# The menu of the first row, and its details: the domain the user knows an unsigned suite's
# by (the size, which varies with the compiled code, left out of the comparison).
keys F2
screen_becomes manager-menu 60
keys Down Down Down Down Down Down Down Return
screen_becomes manager-details 60 -fill black -draw "rectangle 0,186 239,207"
keys F1
screen_becomes manager-two 60
# Into the background and back (F12 twice): the selected row shows selected again at once.
keys F12 F12
screen_becomes manager-two 60

# Launch the last row, the suite's second MIDlet.
keys Down Down Down Return
launch_second_midlet
end_by_end_key

# "-run" of the two-MIDlet suite (the first listed) offers its MIDlets.
start_window -run 1
screen_becomes manager-chooser 60
keys Down Return
launch_second_midlet

# Remove that suite after its question: its files go, the other suite's stay.
keys F2 Down Down Down Down Down Down Down Down Return
screen_becomes manager-remove 60
keys F1
screen_becomes manager-demo 60
[ "$(suites | wc -l)" = 1 ] || fail "the removed suite's files stayed: $(suites)"
grep -q "Brevanic Demo" "$appdb/$(suites)suite.utf" || fail "the wrong suite was removed"
end_by_end_key
echo PASS
