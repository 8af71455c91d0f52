#!/usr/bin/env bash
# SIGTERM and the End key always act, whatever a MIDlet does (the hang MIDlet, run with -jar,
# headless, then in a window under Xvfb): a thread of its spinning at the highest priority
# (in any loop, in a short loop whose step waits for a flag, in recursion without a loop)
# still lets the platform's threads run, so the MIDlet is destroyed in order (its destroyApp
# returns, the runtime ends with 0); 50 threads spinning at the normal priority let the
# runtime end with 0 within 5 s of the process's CPU time from the signal or the key (the
# spinning threads keep the process busy, so its CPU time is the time the runtime had, which
# a loaded machine does not shorten; they used to hold the platform's threads back for 8 to
# 54 s of it; a process starved by the machine may see its MIDlet abandoned at the session's
# wall-clock bound rather than destroyed in order, and that is right too); a startApp
# that never returns (spinning, or waiting for
# ever) and a destroyApp that spins are abandoned once the session's bound has passed, and
# the runtime still ends with 0; one whose custom item never answers its size, or whose
# serial call, canvas paint or showNotify never returns, is destroyed in order.
#
#   hang_session.sh <emulator> <runtime> <jar>
set -uo pipefail
emulator=$1 runtime=$2 jar=$3
source "$(dirname "$0")/../session_helpers.sh"
unset DISPLAY

# The MIDlet in mode $1, its output in $work/$1.log, its process id in $work/$1.pid.
launch_mode() {
  BREVANIC_HOME=$work/$1 BREVANIC_TEST_EXIT=1 "$emulator" -cpu arm926 "$runtime" \
    -Dhang.mode=$1 -jar /hang.jar HangMidlet >"$work/$1.log" 2>&1 &
  echo $! >"$work/$1.pid"
}
said() { grep -q -- "$2" "$work/$1.log"; }
# The CPU time (user and system, in hundredths of a second) process $1 has used, in $cpu;
# false once it has gone. Read without a process of its own, so that watching takes next to
# nothing from the runtime it measures.
cpu_of() {
  local stat
  read -r -a stat 2>/dev/null <"/proc/$1/stat" || return 1
  cpu=$((stat[13] + stat[14]))
}
# The CPU time process $1 uses from now, or from when it had used $3, until it has gone (at
# most $2 seconds of waiting).
cpu_to_end() {
  local start last i
  cpu=0
  [ -n "${3:-}" ] || cpu_of "$1"
  start=${3:-$cpu} last=${3:-$cpu}
  for ((i = 0; i < $2 * 20; i++)); do
    cpu_of "$1" || break
    last=$cpu
    pause 0.05
  done
  echo $((last - start))
}
# Fails unless $2 hundredths of a second of CPU time are within the bound of 5 s; $1 says what.
within_bound() {
  echo "$1: $(($2 / 100)).$(printf %02d $(($2 % 100))) s of CPU time"
  (($2 <= 500)) || fail "$1 took $2/100 s of the runtime's CPU time"
}

# Holds the runtimes of the modes in $1 until each printed "hang ready", then SIGTERM to each;
# each must end with status 0.
run_and_stop() {
  for mode in $1; do
    mkdir -p "$work/$mode/root"
    cp "$jar" "$work/$mode/root/hang.jar"
    launch_mode $mode
  done
  for mode in $1; do
    await 120 said $mode '^\[JAVA\]hang ready$' || fail "$mode: the MIDlet did not start"
  done
  sleep 1
  for mode in $1; do kill -TERM "$(cat "$work/$mode.pid")"; done
  for mode in $1; do
    pid=$(cat "$work/$mode.pid")
    cp "$work/$mode.log" "$work/log"
    ended_with 0 60
    cp "$work/$mode.log" "$work/log"
  done
}
trap 'for f in "$work"/*.pid; do kill "$(cat "$f")" 2>/dev/null; done; cleanup' EXIT

# A thread spinning at the highest priority: in any loop, in a loop of ten turns whose step
# waits for a flag nobody sets, in recursion without a loop.
run_and_stop "busy steps recursion"
for mode in busy steps recursion; do
  said $mode '^\[JAVA\]hang priority 10$' || fail "$mode: getPriority does not answer what was set"
  said $mode '^\[JAVA\]hang destroyed$' || fail "$mode: the MIDlet was not destroyed in order"
  ! said $mode 'did not stop within' || fail "$mode: the MIDlet was abandoned"
done

mkdir -p "$work/crowd/root"
cp "$jar" "$work/crowd/root/hang.jar"
launch_mode crowd
await 120 said crowd '^\[JAVA\]hang ready$' || fail "crowd: the MIDlet did not start"
sleep 1
pid=$(cat "$work/crowd.pid")
kill -TERM "$pid"
used=$(cpu_to_end "$pid" 300)
cp "$work/crowd.log" "$work/log"
ended_with 0 60
within_bound "SIGTERM beside 50 busy threads" "$used"
! logged 'did not stop within' || fail "crowd: the class side was ended at the bound"

# The modes that must be abandoned wait out the same bound: they run side by side. The
# session abandons the MIDlet that does not end in time, and ends in order.
run_and_stop "start startwait destroy custom serial paint shownotify"
for mode in start startwait destroy; do
  said $mode 'did not end within 5 s: abandoned' || fail "$mode: the MIDlet was not abandoned"
done
# A custom item that never answers its size, a serial call, a paint or a showNotify that
# never returns hold only their display's event thread (a paint its display's paint lock
# too), which calls them with no lock of the platform's held: the MIDlet is destroyed in
# order, well before the stop's bound.
for mode in custom serial paint shownotify; do
  said $mode '^\[JAVA\]hang destroyed$' || fail "$mode: the MIDlet was not destroyed in order"
  ! said $mode 'did not stop within' || fail "$mode: the class side was ended at the bound"
done

# The End key, in a window: the end question (answered "end" unattended) ends the MIDlet
# beside the busy thread, and abandons the one whose startApp or destroyApp never returns;
# a custom item that never answers its size, a serial call, a paint or a showNotify that
# never returns hold no thread of the platform's, so the key ends that MIDlet in order too,
# well before the platform's stop bound: the task manager's question shows on its own display.
start_xvfb
home=$work/window
mkdir -p "$home/root"
cp "$jar" "$home/root/hang.jar"
for mode in busy steps recursion crowd start destroy custom serial paint shownotify; do
  launch -DAms.end-key-answer=end -Dhang.mode=$mode -jar /hang.jar HangMidlet
  focus_window "$mode"
  await 120 logged '^\[JAVA\]hang ready$' || fail "$mode: the MIDlet did not start in the window"
  # A key pressed before the window shows the MIDlet's screen may go unheard: pressed again.
  # The crowd's bound counts from the first press (its screen had time to show) to the end.
  [ $mode = crowd ] && sleep 2
  cpu=0
  cpu_of "$pid"
  mark=$cpu
  for attempt in 1 2 3 4; do
    key F4
    await 15 logged 'End key question\|abandoned\|hang destroyed' && break
  done
  if [ $mode = crowd ]; then
    within_bound "End key beside 50 busy threads" "$(cpu_to_end "$pid" 300 "$mark")"
  fi
  ended_with 0 60
  case $mode in
    busy|steps|recursion|custom|serial|paint|shownotify) logged '^\[JAVA\]hang destroyed$' || fail "End key, $mode: not destroyed in order"
      ! logged 'did not stop within' || fail "End key, $mode: the class side was ended at the bound" ;;
    crowd) ! logged 'did not stop within' || fail "End key, crowd: the class side was ended at the bound" ;;
    *) logged 'did not end within 5 s: abandoned' || fail "End key, $mode: not abandoned" ;;
  esac
done
echo PASS
