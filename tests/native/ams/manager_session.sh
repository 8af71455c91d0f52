#!/usr/bin/env bash
# The application manager in a window under Xvfb, driven by keys as a person would. Started
# without arguments it lists nothing; "Install" searches the device, which holds two suites
# (a JAD with its JAR each) in one folder, and each is installed from that list through the
# install task screen (a first install cancelled at its confirmation); the canvas
# suite's JAD gives it two MIDlets, listed as rows of their own after it; a suite's details;
# a launch of the second MIDlet (the canvas MIDlet draws, key 0 ends it, the manager comes
# back with that row selected); the End key ends the runtime. Started again with "-run" of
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

home=$work/home
appdb=$home/root/Windows/appdb
mkdir -p "$home/root/Apps"
sed 's/^MIDlet-1: .*/MIDlet-1: First, , CanvasMidlet\nMIDlet-2: Second, , CanvasMidlet/' "$1" \
  >"$home/root/Apps/canvas.jad"
cp "$2" "$3" "$4" "$home/root/Apps/"

# Waits until the screen (the runtime's PNG at SIGUSR1) equals the golden $1.png; with a
# geometry $2 only that part of both is compared.
screen_is() {
  local shots differ
  for ((try = 0; try < 40; try++)); do
    shots=$(grep -c '^SNAPSHOT ' "$work/log")
    kill -USR1 "$pid"
    await 30 snapshots_above "$shots" || fail "no snapshot"
    if [ -n "${2:-}" ]; then
      convert "$work/shot.png" -crop "$2" "$work/part.png"
      convert "$golden/$1.png" -crop "$2" "$work/golden-part.png"
      differ=$(compare -metric AE "$work/part.png" "$work/golden-part.png" null: 2>&1)
    else
      differ=$(compare -metric AE "$work/shot.png" "$golden/$1.png" null: 2>&1)
    fi
    [ "$differ" = 0 ] && return 0
    sleep 1
  done
  cp "$work/shot.png" "$1.actual.png"
  fail "$1: the screen differs from the golden in $differ pixels (kept as $1.actual.png)"
}
keys() {
  local key
  for key in "$@"; do
    xdotool key "$key" || fail "xdotool key $key"
    sleep 0.4
  done
}
# The storage names that have files in the suites' folder.
suites() { ls "$appdb" | grep -o '^s[0-9]*_' | sort -u; }

# Starts the runtime with the arguments given and waits for its window.
start_manager() {
  BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" -snapshot "$work/shot.png" "$@" \
    >"$work/log" 2>&1 &
  pid=$!
  await 60 snapshots_above 0 || fail "no snapshot at start"
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brevanic Vorx MIDP 2.0$' |
    head -1)
  [ -n "$wid" ] || fail "no window"
  xdotool windowfocus --sync "$wid" || fail "cannot focus the window"
}
# The End key at the top folder ends the runtime, with status 0 and no exception.
end_by_end_key() {
  keys F4
  ended
}
launch_second_midlet() {
  await 120 logged '^\[JAVA\]shown 112 200$' || fail "the MIDlet did not start"
  keys 0
  screen_is manager-launched
}

start_xvfb
start_manager
screen_is manager-empty

# Install from storage: the search lists each JAD once (its JAR beside it is not offered).
# The install task screen asks to confirm (Continue / Cancel); Cancel gives the job up with
# nothing installed.
keys F1
screen_is manager-files
keys F1
screen_is task-confirm
keys F2
screen_is task-cancelled
keys F1
screen_is manager-empty
[ -z "$(suites)" ] || fail "the cancelled install left files: $(suites)"
# Continue, the folder, the unsigned suite's warning (Yes), then "Launch it now?" (No).
keys F1
screen_is manager-files
keys F1
screen_is task-confirm
keys F1
screen_is task-folder
keys F1
screen_is task-unsigned
keys F1
screen_is task-installed
keys F2
screen_is manager-one
keys F1
screen_is manager-files
keys Down F1
keys F1 F1 F1
screen_is task-installed-second
keys F2
screen_is manager-two
[ "$(suites | wc -l)" = 2 ] || fail "not two suites' files: $(suites)"

# The menu of the first row, and its details (the size, which varies with the compiled
# code, left out of the comparison).
keys F2
screen_is manager-menu
keys Down Down Down Down Down Return
screen_is manager-details 240x166+0+0
keys F1
screen_is manager-two

# Launch the last row, the suite's second MIDlet.
keys Down Down Down Return
launch_second_midlet
end_by_end_key

# "-run" of the two-MIDlet suite (the first listed) offers its MIDlets.
start_manager -run 1
screen_is manager-chooser
keys Down Return
launch_second_midlet

# Remove that suite after its question: its files go, the other suite's stay.
keys F2 Down Down Down Down Down Down Return
screen_is manager-remove
keys F1
screen_is manager-demo
[ "$(suites | wc -l)" = 1 ] || fail "the removed suite's files stayed: $(suites)"
grep -q "Brevanic Demo" "$appdb/$(suites)suite.utf" || fail "the wrong suite was removed"
end_by_end_key
echo PASS
