#!/usr/bin/env bash
# The application manager's window closed as a window manager closes it (WM_DELETE_WINDOW,
# tests/native/wm_close.py), once in each of ten moments: as soon as the window shows, over
# the suite list, its help, the device's install files, the install task's screens, in the
# background (F12) and back from it. Each close ends the runtime in order at the first try:
# status 0, no exception. Each screen is waited for as a golden of the manager session.
#
# The executable runs alone and the device holds the manager session's two suites, so that
# its screens are those goldens.
#
#   manager_close_session.sh <emulator> <runtime> <golden dir> <canvas.jad> <canvas.jar>
#                            <demo.jad> <demo.jar>
set -uo pipefail
emulator=$1 runtime=$2 golden=$3
shift 3
helpers=$(cd "$(dirname "$0")/.." && pwd)
source "$helpers/session_helpers.sh"
mkdir "$work/alone"
cp "$runtime" "$work/alone/brevanic"
runtime=$work/alone/brevanic
home=$work/home
mkdir -p "$home/root/Apps"
sed 's/^MIDlet-1: .*/MIDlet-1: First, , CanvasMidlet\nMIDlet-2: Second, , CanvasMidlet/' "$1" \
  >"$home/root/Apps/canvas.jad"
cp "$2" "$3" "$4" "$home/root/Apps/"
key_pause=0.4

# Closes the window as the window manager does and expects the runtime to end in order.
close_ends() {
  python3 "$helpers/wm_close.py" "$wid" || fail "$1: the close could not be sent"
  ended_with 0 60 || fail "$1: the runtime did not end"
  ! logged 'Exception\|Error' || fail "$1: an exception was reported"
  echo "closed: $1"
}

# "Install": the search's list of the device's install files.
files() {
  keys F1
  screen_becomes manager-files 60
}

start_xvfb
closes=0
for moment in shown list help files confirm cancelled folder background back list-again; do
  launch
  focus_window "$moment"
  # Keys only once the list shows: the start screen takes none.
  [ "$moment" = shown ] || screen_becomes manager-empty 60
  case $moment in
    shown | list) ;;
    help) key ctrl+h; screen_becomes manager-help 60 ;;
    files) files ;;
    confirm) files; keys F1; screen_becomes task-confirm 60 ;;
    cancelled) files; keys F1; screen_becomes task-confirm 60; keys F2; screen_becomes task-cancelled 60 ;;
    folder) files; keys F1; screen_becomes task-confirm 60; keys F1; screen_becomes task-folder 60 ;;
    background) keys F12 ;;
    back) keys F12 F12; screen_becomes manager-empty 60 ;;
    list-again) key ctrl+h; screen_becomes manager-help 60; keys Return; screen_becomes manager-empty 60 ;;
  esac
  close_ends "$moment"
  closes=$((closes + 1))
done
[ "$closes" = 10 ] || fail "$closes closes of 10"
echo PASS
