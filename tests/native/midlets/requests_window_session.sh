#!/usr/bin/env bash
# A suite's install request in a window, answered with keys from xdotool under Xvfb: the
# requests suite (installed unsigned) asks platformRequest to install from URLs of a server
# of this script that keeps the first line of every request it receives. The URLs that frame
# lines of their own are refused without a question; the one that carries the suite's data
# out in its path brings up the install question, naming the suite and the URL, and nothing
# reaches the server while it shows; No refuses it (still nothing). The next URL asks again,
# Yes lets it go: the suite is told to exit, and only then does the installer fetch the
# descriptor.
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
echo PASS
