# Shared by the session scripts that run the runtime under Xvfb: a working folder removed at
# the end with the runtime ($pid) and Xvfb ($xvfb) they started, failure with the runtime's
# log ($work/log), waiting for a condition, and starting Xvfb; the runtime's window, keys,
# snapshots of its screen against goldens ($golden) and its end; for the MIDlet sessions,
# starting a suite's MIDlet. Sourced, not run.
work=$(mktemp -d)
pid= xvfb=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/log" ] && sed 's/^/  | /' "$work/log"
  if [ -n "$xvfb" ]; then
    kill -0 "$xvfb" 2>/dev/null || echo "  (Xvfb on $DISPLAY had ended)"
    grep -v 'already running\|CreateListener' "$work/xvfb.log" 2>/dev/null | sed 's/^/  X| /'
  fi
  exit 1
}
# Pauses for $1 seconds without a process of its own: a read with a time-out from a pipe
# that nobody writes to. The sessions look at the log ten times a second while they wait,
# and each sleep or grep started costs some 20 ms of CPU time on a virtual machine (the
# fork's page-table work): taken from the runtime under test on a two-core machine.
mkfifo "$work/pause"
exec {pause_fd}<>"$work/pause"
pause() { read -rt "$1" -u "$pause_fd" || :; }
# Waits up to $1 seconds for the command after it to succeed.
await() {
  local limit=$(($1 * 10)); shift
  for ((i = 0; i < limit; i++)); do "$@" && return 0; pause 0.1; done
  return 1
}
# The log's text, read without a process (empty while there is no log).
log_text() {
  text=
  [ -f "$work/log" ] && text=$(<"$work/log")
  return 0
}
# Whether a line of the log matches $1 (grep's basic expression); grep runs only when the
# log changed since the last look for $1 that found nothing.
logged() {
  local text
  log_text
  [[ $1 == "${logged_pattern-}" && $text == "${logged_text-}" ]] && return 1
  grep -q -- "$1" "$work/log" 2>/dev/null && return 0
  logged_pattern=$1 logged_text=$text
  return 1
}
# How many lines of the log match $1; more than $2 of them (counted again only when the log
# changed since the last count of $1).
count() { grep -c -- "$1" "$work/log"; }
above() {
  local text
  log_text
  if [[ $1 != "${above_pattern-}" || $text != "${above_text-}" ]]; then
    above_count=$(grep -c -- "$1" "$work/log" 2>/dev/null)
    above_pattern=$1 above_text=$text
  fi
  [ "${above_count:-0}" -gt "$2" ]
}
# An X server of its own, with no auto-repeat within a minute (keys held down between two
# steps stay single presses), kept as it is when its last client leaves (a session ends one
# runtime and starts the next against it); DISPLAY names it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -ardelay 60000 \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  await 20 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  # The number names the display; what the sessions' xdotool needs is a server that lets a
  # client in ("Can't open display" otherwise), so that is what is waited for.
  await 60 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY let no client in"
}

# One run of the runtime ($runtime under $emulator) in the instance directory $home with the
# arguments given, its output in $work/log; its status.
brevanic() { BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" "$@" >"$work/log" 2>&1; }
# The runtime in $home runs with the arguments given until it prints the line $1; SIGTERM then
# ends it in order, with status 0.
run_until() {
  local line=$1
  shift
  : >"$work/log"
  BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" "$@" >"$work/log" 2>&1 &
  pid=$!
  await 120 logged "^\[JAVA\]$line\$" || fail "$*: no \"$line\""
  kill -TERM "$pid"
  ended_with 0
}
# The runtime's window ($wid) found and given the focus; $1, when given, names the case in
# the failures. xdotool's --sync waits have no limit of their own: each runs under timeout.
focus_window() {
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Brevanic Vorx MIDP 2.0$' | head -1)
  [ -n "$wid" ] || fail "no window${1:+ ($1)}"
  timeout 60 xdotool windowfocus --sync "$wid" ||
    fail "the window did not take the focus within 60 s${1:+ ($1)}"
}
# The runtime ($runtime under $emulator) started with the arguments given, in the instance
# directory $home, its snapshots going to $work/shot.png, once it wrote the first one;
# start_window then gives its window the focus. The log is emptied first: the background
# start's own redirection may come after the first look, which would find the last run's
# lines (and a SIGUSR1 sent before the runtime handles it ends it).
launch() {
  : >"$work/log"
  BREVANIC_HOME=$home "$emulator" -cpu arm926 "$runtime" -snapshot "$work/shot.png" "$@" \
    >"$work/log" 2>&1 &
  pid=$!
  await 60 snapshots_above 0 || fail "no snapshot at start"
}
start_window() {
  launch "$@"
  focus_window
}
# Presses the key $1; keys presses each key given, $key_pause (0.3) seconds after each.
# One key typed; the bound is the floods' own: an xdotool start takes tens of seconds when
# the machine is starved (48 sessions at once on six cores).
key() {
  timeout 120 xdotool key "$1"
  case $? in
    0) ;;
    124) fail "xdotool key $1 did not end within 120 s" ;;
    *) fail "xdotool key $1 failed" ;;
  esac
}
keys() {
  local k
  for k in "$@"; do
    key "$k"
    pause "${key_pause:-0.3}"
  done
}

snapshots_above() { above '^SNAPSHOT ' "$1"; }
# The runtime's PNG of its screen, asked for with SIGUSR1, in $work/shot.png within $1 (30)
# seconds.
snapshot() {
  local shots
  shots=$(grep -c '^SNAPSHOT ' "$work/log")
  kill -USR1 "$pid"
  await "${1:-30}" snapshots_above "$shots" || fail "no snapshot"
}
# The number of pixels in which $work/shot.png differs from $golden/$1.png; with ImageMagick
# options after it, both edited by them first (-crop <geometry> compares that part only,
# -fill black -draw "rectangle ..." leaves a rectangle out).
pixels_differing() {
  local shot=$work/shot.png picture=$golden/$1.png
  shift
  if [ $# -gt 0 ]; then
    convert "$shot" "$@" "$work/part.png"
    convert "$picture" "$@" "$work/golden-part.png"
    shot=$work/part.png picture=$work/golden-part.png
  fi
  compare -metric AE "$shot" "$picture" null: 2>&1
}
# Within $2 seconds (at least one look) the screen equals the golden $golden/$1.png, both
# edited by the ImageMagick options after them (see pixels_differing); a screen that differs
# is kept as $1.actual.png in the working directory.
screen_becomes() {
  local name=$1 deadline=$((SECONDS + $2)) differ
  shift 2
  while :; do
    snapshot
    differ=$(pixels_differing "$name" "$@")
    [ "$differ" = 0 ] && return 0
    ((SECONDS < deadline)) || break
    pause 0.5
  done
  cp "$work/shot.png" "$name.actual.png"
  fail "$name: the screen differs from the golden in $differ pixels (kept as $name.actual.png)"
}
# Once the MIDlet printed the line $1, the screen equals $golden/$2.png.
expect_picture() {
  await 120 logged "^\[JAVA\]$1\$" || fail "no \"$1\""
  screen_becomes "$2" 0
}

# The runtime ($pid) has ended.
gone() { ! kill -0 "$pid" 2>/dev/null; }
# The runtime ends by itself within $2 (60) seconds, with status $1.
ended_with() {
  local status
  await "${2:-60}" gone || fail "the runtime did not end"
  wait "$pid"; status=$?
  pid=
  [ "$status" = "$1" ] || fail "ended with status $status, not $1"
}
# The runtime ends by itself, with status 0 and no exception reported.
ended() {
  ended_with 0
  ! logged 'Exception\|Error' || fail "an exception was reported"
}

# The MIDlet sessions: the runtime runs the MIDlet $class of the suite $jar in a home of its
# own, its screen's snapshots going to $work/shot.png; options given (-D...) go before -jar.
start() {
  rm -rf "$work/home"; mkdir -p "$work/home/root"
  cp "$jar" "$work/home/root/suite.jar"
  : >"$work/log"
  BREVANIC_HOME=$work/home BREVANIC_TEST_EXIT=1 "$emulator" -cpu arm926 "$runtime" \
    -snapshot "$work/shot.png" "$@" -jar /suite.jar "$class" >"$work/log" 2>&1 &
  pid=$!
  # The snapshot every start writes: counted before any asked for, so a late one is never
  # taken for the answer to a SIGUSR1 (nor written over it).
  await 60 snapshots_above 0 || fail "no snapshot at start"
}

# nginx on a free port of 127.0.0.1 ($port) serving the folder $1, with the server lines
# $2 (locations and the like) added; stopped at the end.
start_nginx() {
  local root=$1 extra=${2:-} user=
  mkdir -p "$work/nginx/temp"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  [ "$(id -u)" = 0 ] && user="user root;"
  cat >"$work/nginx/nginx.conf" <<CONF
$user
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    access_log off;
    client_body_temp_path $work/nginx/temp/body;
    proxy_temp_path $work/nginx/temp/proxy;
    fastcgi_temp_path $work/nginx/temp/fastcgi;
    uwsgi_temp_path $work/nginx/temp/uwsgi;
    scgi_temp_path $work/nginx/temp/scgi;
    server {
        listen 127.0.0.1:$port;
        root $root;
        $extra
    }
}
CONF
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" 2>"$work/nginx/start.log" &
  nginx_pid=$!
  trap 'kill $nginx_pid 2>/dev/null; cleanup' EXIT
  await 20 python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" ||
    fail "nginx did not start: $(cat "$work/nginx/start.log")"
}
