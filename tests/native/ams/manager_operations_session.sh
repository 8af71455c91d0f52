#!/usr/bin/env bash
# The application manager's operations on entries in a window under Xvfb, driven by keys,
# against nginx on 127.0.0.1 with a folder that asks for Basic authentication.
#
# Before the window: the push suite (a static socket registration) and the probe suite are
# installed from the device's files, and the probe runs once, which gives it a record store.
# Then "-ginstall" of the probe from the protected folder: the log-in form (a wrong password
# brings it back with the user name kept), the reinstall warning, the keep-data question
# answered no (the record store goes). A connection to the push port: the push question
# over the manager, the pushed MIDlet reads the client's line and answers. The probe renamed,
# a new folder made, the probe moved into it and updated from its descriptor URL (log-in
# again). The download locations: a new one typed into its form and kept in inst_loc.utf.
# Help (Ctrl+H) over the screen.
# Started again with a browser opener configured: the list's grouped menu, its Browser
# command (the opener without an argument), and the probe's platform request of a web URL:
# the task manager's question naming the probe and the URL, Yes, then the opener with it.
# Started again, a connection's push question cut short by SIGTERM starts nothing.
# Each screen is compared with a golden <name>.png of the folder given; a screen that differs
# is kept as <name>.actual.png in the working directory.
#
#   manager_operations_session.sh <emulator> <runtime> <golden dir> <test suites dir>
set -uo pipefail
emulator=$1 runtime=$2 golden=$3 suites=$4
source "$(dirname "$0")/../session_helpers.sh"

home=$work/home
appdb=$home/root/Windows/appdb
www=$work/www
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
mkdir -p "$home/root/Apps" "$www/private"
push_port=$(free_port)
cp "$suites/push.jar" "$suites/probe.jar" "$suites/probe.jad" "$home/root/Apps/"
(cat "$suites/push.jad"; echo "MIDlet-Push-1: socket://:$push_port, WokenMidlet, 127.0.0.1") \
  >"$home/root/Apps/push.jad"
cp "$suites/probe.jar" "$www/private/"
(cat "$suites/probe.jad"; echo "Probe-Browse: http://127.0.0.1/page?a=1&b=2") >"$www/private/probe.jad"
printf 'tester:%s\n' "$(openssl passwd -apr1 secret)" >"$work/htpasswd"
start_nginx "$www" "location /private/ { auth_basic Suites; auth_basic_user_file $work/htpasswd; }"

key_pause=0.4
type_text() { xdotool type --delay 150 "$1" || fail "xdotool type $1"; sleep "$key_pause"; }
clear_text() {
  local i
  for ((i = 0; i < $1; i++)); do key BackSpace; sleep 0.15; done
}
log_in() {
  type_text tester
  keys Down
  type_text "$1"
  keys F1
}
# The reinstall warning's OK, the details' Continue (the size follows the compiled probe),
# the unsigned warning's Yes.
reinstall() {
  keys F1
  screen_becomes ops-details 120 -crop 240x160+0+0
  keys F1
  screen_becomes ops-unsigned 120
  keys F1
}
record_stores() { ls "$appdb" | grep -c '_d[0-9]*\.db$'; }
end_by_signal() {
  kill -TERM "$pid"
  ended_with 0
}

brevanic -install file:////Apps/push.jad -force || fail "the push suite did not install"
brevanic -install file:////Apps/probe.jad -force || fail "the probe did not install"
brevanic -run s1_ || fail "the probe did not run"
logged '^\[JAVA\]probe records 1$' || fail "the probe kept no record"
[ "$(record_stores)" = 1 ] || fail "no record store: $(ls "$appdb")"

start_xvfb
# The protected descriptor: the log-in form; a wrong password brings it back.
start_window -ginstall "http://127.0.0.1:$port/private/probe.jad"
screen_becomes ops-login 120
log_in wrong
screen_becomes ops-login-again 120
keys Down
type_text secret
keys F1
# From another place than the installed probe: reinstall, details, unsigned, keep the data?
screen_becomes ops-reinstall 120
reinstall
screen_becomes ops-keep-data 120
keys F2
screen_becomes ops-installed 120
[ "$(record_stores)" = 0 ] || fail "the record store was kept: $(ls "$appdb")"
keys F2
screen_becomes ops-close-manager 60
keys F2
screen_becomes ops-list 60

# The push question over the manager; allowed, the MIDlet takes the connection and answers.
python3 - "$push_port" >"$work/push-reply" 2>&1 <<'PY' &
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"hello push\n")
s.settimeout(300)
print(s.makefile("rb").readline().decode().strip())
PY
client=$!
screen_becomes ops-push 120
# Yes, for this session; then its network permission, the same way (the question names the
# port).
keys F1
screen_becomes ops-push-choice 60
keys F1
await 120 logged '^\[JAVA\]woken ' || fail "the pushed MIDlet did not start"
screen_becomes ops-push-network 120 -fill black -draw "rectangle 0,24 239,100"
keys F1
screen_becomes ops-network-choice 60
keys F1
await 120 logged '^\[JAVA\]socket line hello push$' || fail "the pushed MIDlet read nothing"
wait "$client"
[ "$(cat "$work/push-reply")" = "got hello push" ] || fail "push reply: $(cat "$work/push-reply")"
screen_becomes ops-list 120

# Rename the probe (the first row).
keys F2 Up Up Return
screen_becomes ops-rename 60
clear_text 5
type_text "My probe"
keys F1
screen_becomes ops-renamed 60
# A new folder.
keys F2 Down Return
screen_becomes ops-new-folder 60
clear_text 10
type_text Games
keys F1
screen_becomes ops-folder 60
# The probe moved into it.
keys Down F2 Down Down Return
screen_becomes ops-move 60
keys Down F1
screen_becomes ops-moved 60
grep -q "Games" "$appdb/selector.utf" || fail "the folder was not kept"
# Updated from its descriptor URL: log in again; the update takes the suite's name again.
keys F2 Up Up Up Up Return
screen_becomes ops-login 120
log_in secret
screen_becomes ops-reinstall 120
reinstall
screen_becomes ops-installed 120
keys F2
screen_becomes ops-updated 60

# Download locations: a new one typed in.
keys F2 Down Return
screen_becomes ops-locations 60
keys F1
type_text "Test page"
keys Down
type_text "127.0.0.1:$port/index.html"
# (The address holds the server's port, which changes from run to run.)
screen_becomes ops-location-form 60 -fill black -draw "rectangle 0,100 239,124"
keys F1
screen_becomes ops-locations-added 60
python3 - "$appdb/inst_loc.utf" "http://127.0.0.1:$port/index.html" <<'PY' || fail "inst_loc.utf: $(od -c "$appdb/inst_loc.utf")"
import struct, sys
data = open(sys.argv[1], "rb").read()
text = data[2:2 + struct.unpack(">H", data[:2])[0]].decode()
assert text.endswith("name=Test page, url=%s\n" % sys.argv[2]), text
PY
# Help over the screen, and back.
key ctrl+h
screen_becomes ops-help 60
keys Return
screen_becomes ops-locations-added 60
end_by_signal

# A browser opener: the manager's commands grouped, Browser among them.
cat >"$work/opener" <<SH
#!/bin/sh
printf '%s|' "\$#" "\$@" >>"$work/opened"
echo >>"$work/opened"
SH
chmod +x "$work/opener"
opened() { [ "$(cat "$work/opened" 2>/dev/null)" = "$1" ]; }
start_window "-Dcom.vorx.midp.browser=$work/opener"
screen_becomes ops-browser-list 60
keys F2 Down Right
screen_becomes ops-browser-menu 60
keys Return
await 30 opened "0|" || fail "the browser did not start: $(cat "$work/opened" 2>&1)"
# The probe asks to open a web URL: the question naming it, Yes, then the opener with it.
keys Return
screen_becomes ops-browser-folder 60
keys Return
screen_becomes ops-url-question 60
opened "0|" || fail "the opener started before the answer: $(cat "$work/opened" 2>&1)"
keys Prior
await 120 logged '^\[JAVA\]probe browse false$' || fail "the probe's request was not answered"
await 30 opened "$(printf '0|\n1|http://127.0.0.1/page?a=1&b=2|')" ||
  fail "the URL did not reach the opener: $(cat "$work/opened" 2>&1)"
end_by_signal

# A push question the program's end cuts short is no yes: nothing starts and the port's
# registration stays for the next connection.
start_window
python3 - "$push_port" <<'PY' &
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
s.sendall(b"cut short\n")
s.settimeout(300)
s.recv(1)
PY
client=$!
screen_becomes ops-push 120
end_by_signal
! logged '^\[JAVA\]woken ' || fail "a push question ended by a signal started the MIDlet"
grep -q "^Psocket://:$push_port," "$appdb/pushlist.txt" ||
  fail "the registration went: $(cat "$appdb/pushlist.txt")"
kill "$client" 2>/dev/null
wait "$client"
echo PASS
