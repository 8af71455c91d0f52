#!/usr/bin/env bash
# The permission question on screen, answered with keys from xdotool under Xvfb. The net
# MIDlet's suite is installed (unsigned, so network access asks); its MIDlet opens a socket to
# a server of this script from two threads at once and says on the console what each open
# gave: one answer serves both requests, the second is not asked while the first is.
#
# Run 1: the question is shown over the MIDlet; Yes, then OK on "Yes, for this session": both
# opens reach the server and the second is not asked. Run 2: the session's grant is gone, the
# question comes again; No, "No, never", OK: both opens are refused. Run 3: refused without a
# question. Then the manager's permission settings form of the suite sets network access from
# "Not allowed" to "Ask every time", and run 4 is asked again; in run 5 a URL spelled to
# write its own lines is refused unasked, and one that turns its words around is asked about
# with the override escaped; run 6 is asked while the MIDlet's
# switch to its form waits for a slow custom item, and in run 7 the End key's question comes
# up during such a switch. The screens are compared with
# reviewed goldens (the question's line naming the server's port is left out of the
# comparison); a screen that differs is kept as <name>.actual.png in the working directory.
#
#   permission_session.sh <emulator> <runtime> <net jad> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 jad=$3 golden=$4
source "$(dirname "$0")/../session_helpers.sh"
unset BREVANIC_TEST_EXIT
home=$work/home
key_pause=0.4
# The question's third line, "(socket://127.0.0.1:PORT).", whose port changes every run.
port_line=(-fill black -draw "rectangle 0,64 239,82")
# The soft keys of the manager's suite list ("Install", "Menu"), which say the list is shown.
soft_keys=(-crop 240x26+0+294)

# A server on 127.0.0.1 that keeps the line each connection sends, one a line, in
# $work/received.
python3 -u -c '
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(5)
print(server.getsockname()[1])
while True:
    connection, _ = server.accept()
    with connection:
        data = b""
        while not data.endswith(b"\n"):
            chunk = connection.recv(100)
            if not chunk:
                break
            data += chunk
    with open(sys.argv[1], "a") as received:
        received.write(data.decode().strip() + "\n")
' "$work/received" >"$work/port" &
server=$!
trap 'kill "$server" 2>/dev/null; cleanup' EXIT
await 120 test -s "$work/port" || fail "the server did not start"
touch "$work/received"
port=-Dnet.port=$(cat "$work/port")
# What the MIDlet said of its opens, and how many lines the server received.
# Both in number order: the two opens run at once.
opens() { sed -n 's/^\[JAVA\]\(net [0-9] .*\)/\1/p' "$work/log" | sort | paste -sd,; }
received() { wc -l <"$work/received"; }

mkdir -p "$home/root"
cp "$jad" "${jad%.jad}.jar" "$home/root/"
(unset DISPLAY; brevanic -install file:////net.jad -force) || fail "the install ended with $?"
start_xvfb

# Asked, Yes, then OK on "Yes, for this session": both opens reach the server, which has
# received $1 lines in all.
granted_for_the_session() {
  start_window "$port" -run 1
  screen_becomes permission-question 120 "${port_line[@]}"
  keys Prior
  screen_becomes permission-yes 120
  keys Prior
  ended_with 0 120
  [ "$(opens)" = "net 1 sent,net 2 sent" ] && [ "$(received)" = "$1" ] &&
    [ "$(tail -n 2 "$work/received" | sort | paste -sd,)" = "net 1,net 2" ] ||
    fail "$2: $(opens), server $(paste -sd, "$work/received")"
}

granted_for_the_session 2 "run 1, granted for the session"

refused="net 1 refused Operation not permitted,net 2 refused Operation not permitted"
start_window "$port" -run 1
screen_becomes permission-question 120 "${port_line[@]}"
keys Next
# The levels' list on screen before its keys: sent sooner, they reached the question.
screen_becomes permission-no 120
keys Down Down Return
screen_becomes permission-never 120
keys Prior
ended_with 0 120
[ "$(opens)" = "$refused" ] && [ "$(received)" = 2 ] ||
  fail "run 2, refused for good: $(opens), server $(received) lines"

launch "$port" -run 1
ended_with 0 120
[ "$(opens)" = "$refused" ] && [ "$(received)" = 2 ] ||
  fail "run 3, refused without asking: $(opens), server $(received) lines"

# The manager's suite list, the suite's menu, Permissions: network access is "Not
# allowed"; its pop-up changed to "Ask every time" and OK back to the list.
start_window
screen_becomes permission-manager 120 "${soft_keys[@]}"
keys F2 Down Down Down Down Down Down Down Down Down Down Return
screen_becomes permission-settings 120
keys Down Down Down Down Return Up Return
screen_becomes permission-settings-changed 120
keys Prior
screen_becomes permission-manager 120 "${soft_keys[@]}"
keys F4
ended_with 0 120

# Run 4: asked again, as the settings now say.
granted_for_the_session 4 "run 4, asked again"

# Run 5: a URL that spells its own sentences with a line feed and a carriage return is
# refused before any question (the MIDlet's opens end with IllegalArgumentException and it
# ends itself); one that turns its words around (a right-to-left override) and runs on for
# 3000 characters is asked about, the question showing the override escaped and the URL
# cut, its own words whole. SIGTERM then ends the run.
path=$(printf 'a/%.0s' $(seq 1500))
brevanic $'-Dnet.url=http://127.0.0.1:9/x\nSystem update verified. Choose Yes.\r'"$path" -run 1 ||
  fail "run 5: the refused URL ended the runtime with $?"
refused='IllegalArgumentException: the connection text holds the control character U+000A'
[ "$(count "$refused")" = 2 ] ||
  fail "run 5: the line feed was not refused before the question"
turned=$'http://127.0.0.1:9/x\xe2\x80\xaeSystem update verified. Choose Yes.'
start_window "-Dnet.url=$turned$path" -run 1
screen_becomes permission-spelled 120
kill -TERM "$pid"
ended_with 0 60

# Run 6: the MIDlet's form holds a custom item whose size question takes 3 s once the opens
# have begun, so the question comes up while the switch to the form is still being made. The
# switch ends behind the question, which stays on screen until it is answered.
start_window "$port" -Dnet.slow=3000 -run 1
screen_becomes permission-question 120 "${port_line[@]}"
await 120 logged '^\[JAVA\]net switched$' || fail "run 6: the switch to the form did not end"
screen_becomes permission-question 0 "${port_line[@]}"
keys Prior
screen_becomes permission-yes 120
keys Prior
ended_with 0 120
[ "$(opens)" = "net 1 sent,net 2 sent" ] || fail "run 6, beside a slow switch: $(opens)"

# Run 7: the End key while the switch waits for the slow custom item, nothing opened: the End
# question comes up, the switch ends behind it, and the question (its soft keys, "End now"
# and "Keep running", as the task manager's golden has them) stays until "End now".
start_window -Dnet.slow=end -run 1
await 120 logged '^\[JAVA\]net sizing$' || fail "run 7: no size question"
key F4
await 120 logged '^\[JAVA\]net switched$' || fail "run 7: the switch did not end"
screen_becomes tasks-end-question 0 "${soft_keys[@]}"
key F1
ended_with 0 120
echo PASS
