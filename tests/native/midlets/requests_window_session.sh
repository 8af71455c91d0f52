#!/usr/bin/env bash
# A suite's install request in a window, answered with keys from xdotool under Xvfb: the
# requests suite (installed unsigned) asks platformRequest to install from URLs of a server
# of this script that keeps the first line of every request it receives. The URLs that frame
# lines of their own are refused without a question; the one that carries the suite's data
# out in its path brings up the install question, naming the suite and the URL, and nothing
# reaches the server while it shows; No refuses it (still nothing). The next URL asks again,
# Yes lets it go: the suite is told to exit, and only then does the installer fetch the
# descriptor. Then with a browser opener (a script that records its argument): web URLs are
# asked about on the same question screen (its soft keys the golden), and only Yes starts the
# opener, a surrogate pair reaching it as UTF-8; a question left standing and ended by
# Escape, No, SIGTERM, the window's close or the MIDlet's own end never does.
#
#   requests_window_session.sh <emulator> <runtime> <requests jad> <golden dir>
set -uo pipefail
emulator=$1 runtime=$2 jad=$3 golden=$4
source "$(dirname "$0")/../session_helpers.sh"
unset BREVANIC_TEST_EXIT BREVANIC_MSGBOX
home=$work/home
# The questions' lines that name the server's port, which changes every run.
port_line=(-fill black -draw "rectangle 0,80 239,99")
plain_port_line=(-fill black -draw "rectangle 0,64 239,80")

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
        while b"\r\n" not in data:
            chunk = connection.recv(100)
            if not chunk:
                break
            data += chunk
        with open(sys.argv[1], "ab") as received:
            received.write(data.split(b"\r\n")[0] + b"\n")
        connection.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
' "$work/received" >"$work/port" &
server=$!
trap 'kill "$server" 2>/dev/null; cleanup' EXIT
await 120 test -s "$work/port" || fail "the server did not start"
touch "$work/received"
received() { paste -sd, "$work/received"; }

mkdir -p "$home/root"
cp "$jad" "${jad%.jad}.jar" "$home/root/"
(unset DISPLAY; brevanic -install file:////requests.jad -force) || fail "the install ended with $?"
start_xvfb

start_window -Drequests.port="$(cat "$work/port")" -Drequests.only=installs -run 1
screen_becomes install-question 120 "${port_line[@]}"
for step in crlf lf cr nul blank; do
  logged "^\[JAVA\]requests $step javax.microedition.io.ConnectionNotFoundException\$" ||
    fail "$step was not refused as malformed"
done
[ -z "$(received)" ] || fail "the server received $(received) while the question showed"
keys Next
await 120 logged '^\[JAVA\]requests leak false$' || fail "No did not refuse the request"
screen_becomes install-question-plain 120 "${plain_port_line[@]}"
[ -z "$(received)" ] || fail "the server received $(received) after No"
keys Prior
await 120 logged '^\[JAVA\]requests plain true$' || fail "Yes did not let the request go"
await 120 test -s "$work/received" || fail "after Yes the descriptor was not fetched"
[ "$(received)" = "GET /Evil.jad HTTP/1.1" ] || fail "the server received $(received)"
kill -TERM "$pid"
ended_with 0 120

# The browser's question.
cat >"$work/opener" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
SH
chmod +x "$work/opener"
touch "$work/opened"
opened() { paste -sd, "$work/opened"; }
question_keys=(-crop 240x26+0+294)
# The whole first question but the port's five digits: its URL's surrogate pair is one glyph.
question_pair=(-fill black -draw "rectangle 118,66 161,80")
browse() {
  start_window -Drequests.port="$(cat "$work/port")" -Drequests.only=installs \
    "-Dcom.vorx.midp.browser=$work/opener" "$@" -run 1
  screen_becomes question-soft-keys 120 "${question_keys[@]}"
  logged '^\[JAVA\]requests long javax.microedition.io.ConnectionNotFoundException$' ||
    fail "65 536 characters were not refused as malformed"
}
port=$(cat "$work/port")
# Escape keeps the question; Yes opens the pair's URL; No refuses the next; SIGTERM ends the
# third unanswered.
browse
screen_becomes question-soft-keys 60 "${question_pair[@]}"
keys Escape
screen_becomes question-soft-keys 60 "${question_keys[@]}"
[ -z "$(opened)" ] || fail "Escape opened $(opened)"
keys Prior
await 120 logged '^\[JAVA\]requests emoji false$' || fail "Yes did not answer the request"
await 60 test -s "$work/opened" || fail "Yes did not start the opener"
[ "$(opened)" = "http://127.0.0.1:$port/s😀x" ] || fail "the opener was given $(opened)"
screen_becomes question-soft-keys 120 "${question_keys[@]}"
keys Next
await 120 logged '^\[JAVA\]requests leak false$' || fail "No did not refuse the request"
screen_becomes question-soft-keys 120 "${question_keys[@]}"
kill -TERM "$pid"
ended_with 0 120
[ "$(opened)" = "http://127.0.0.1:$port/s😀x" ] || fail "after No and SIGTERM: $(opened)"
: >"$work/opened"
# The window closed over the question.
browse
python3 "$(dirname "$0")/../wm_close.py" "$wid" || fail "the close could not be sent"
ended_with 0 120
[ -z "$(opened)" ] || fail "the window's close opened $(opened)"
# The MIDlet ends itself while its question stands.
browse -Drequests.end=30000
await 120 logged '^\[JAVA\]requests ending $' || fail "the MIDlet did not end itself"
ended_with 0 120
[ -z "$(opened)" ] || fail "the MIDlet's end opened $(opened)"
echo PASS
