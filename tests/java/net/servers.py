"""Loopback servers for the connection tests, each on a port the system picks, on threads of
this process: echo, a refused port, a port that answers no SYN, half-closing servers, a slow
one, a silent one, a bulk
transfer with checksums, the HTTP test server with its canned answers, and a DNS responder
for the resolver test."""
import random
import re
import socket
import socketserver
import struct
import threading
import time
import zlib


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(handler):
    """A server of handler's on 127.0.0.1 at a port the system picks, each connection in a
    thread of its own; the server (its port: server_address[1])."""
    server = _Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def _read_all(sock):
    data = b""
    while True:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk


class Echo(socketserver.BaseRequestHandler):
    def handle(self):
        while True:
            data = self.request.recv(65536)
            if not data:
                return
            self.request.sendall(data)


class HalfClose(socketserver.BaseRequestHandler):
    """Says "bye", shuts its sending side and reads until the client ends."""

    def handle(self):
        self.request.sendall(b"bye")
        self.request.shutdown(socket.SHUT_WR)
        _read_all(self.request)


class Upper(socketserver.BaseRequestHandler):
    """Reads until the client shuts its side, then answers in upper case."""

    def handle(self):
        self.request.sendall(_read_all(self.request).upper())


class Slow(socketserver.BaseRequestHandler):
    def handle(self):
        time.sleep(2)
        try:
            self.request.sendall(b"late")
        except OSError:
            pass


class Silent(socketserver.BaseRequestHandler):
    """Accepts and says nothing for half a minute."""

    def handle(self):
        time.sleep(30)


def _pattern(size):
    return bytes(((i * 13 + i // 509) & 0xFF) for i in range(size))


class Bulk(socketserver.BaseRequestHandler):
    """Reads a 4-byte size and that many bytes, answers their Adler-32, then sends the size
    in bytes of its own pattern and closes."""

    def handle(self):
        head = b""
        while len(head) < 4:
            head += self.request.recv(4 - len(head))
        size = struct.unpack(">I", head)[0]
        got, checksum = 0, 1
        while got < size:
            chunk = self.request.recv(min(65536, size - got))
            if not chunk:
                break
            got += len(chunk)
            checksum = zlib.adler32(chunk, checksum)
        self.request.sendall(struct.pack(">I", checksum) + _pattern(size))


def refused_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


# Sockets that must live as long as the driver.
_KEPT = []


def unanswered_port():
    """A port whose SYNs go unanswered: a listener with a backlog of one (listen(0)), which
    never accepts, filled by a connection of this driver; the kernel drops the SYNs of a
    listener whose accept queue is full, so a connect there waits as for a host that does not
    answer."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    _KEPT.extend([listener, socket.create_connection(listener.getsockname())])
    return listener.getsockname()[1]


def start_stream_servers():
    """The servers by name, and their ports."""
    servers = {"echo": Echo, "halfclose": HalfClose, "upper": Upper, "slow": Slow, "silent": Silent,
               "bulk": Bulk}
    ports = {name: serve(h).server_address[1] for name, h in servers.items()}
    ports["refused"] = refused_port()
    ports["unanswered"] = unanswered_port()
    return ports


class DnsResponder:
    """Answers A queries for one name with 127.0.0.1 after a delay, NXDOMAIN for others,
    on UDP port 53 of a loopback address."""

    def __init__(self, address, name, delay):
        self.name = name.lower().rstrip(".")
        self.delay = delay
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((address, 53))
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        while True:
            query, peer = self.sock.recvfrom(512)
            threading.Thread(target=self._answer, args=(query, peer), daemon=True).start()

    def _answer(self, query, peer):
        ident, _, qdcount = struct.unpack(">HHH", query[:6])
        pos, labels = 12, []
        while query[pos]:
            labels.append(query[pos + 1:pos + 1 + query[pos]].decode("ascii", "replace"))
            pos += 1 + query[pos]
        question = query[12:pos + 5]
        qtype = struct.unpack(">H", query[pos + 1:pos + 3])[0]
        name = ".".join(labels).lower()
        if name == self.name:
            time.sleep(self.delay)
            answers = []
            if qtype == 1:
                answers.append(b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + bytes([127, 0, 0, 1]))
            flags = 0x8180
        else:
            answers, flags = [], 0x8183
        reply = struct.pack(">HHHHHH", ident, flags, 1, len(answers), 0, 0) + question
        self.sock.sendto(reply + b"".join(answers), peer)


def _read_request(sock):
    """The raw bytes of one request: its head, then its body by Content-Length or chunks."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        fields[name.strip().lower()] = value.strip()
    if fields.get("transfer-encoding") == "chunked":
        while not body.endswith(b"0\r\n\r\n") or not _chunks_complete(body):
            chunk = sock.recv(65536)
            if not chunk:
                break
            body += chunk
    else:
        length = int(fields.get("content-length", "0") or 0)
        while len(body) < length:
            chunk = sock.recv(65536)
            if not chunk:
                break
            body += chunk
    return head + b"\r\n\r\n" + body


def _chunks_complete(body):
    pos = 0
    while True:
        end = body.find(b"\r\n", pos)
        if end < 0:
            return False
        size = int(body[pos:end].split(b";")[0], 16)
        if size == 0:
            return body[end + 2:] == b"\r\n"
        pos = end + 2 + size + 2
        if pos > len(body):
            return False


def _dechunk(body):
    out, pos = b"", 0
    while True:
        end = body.find(b"\r\n", pos)
        size = int(body[pos:end].split(b";")[0], 16)
        if size == 0:
            return out
        out += body[end + 2:end + 2 + size]
        pos = end + 2 + size + 2


# Canned answers of the HTTP test server by path: the bytes sent, then the connection closes.
CANNED = {
    "/continue": b"HTTP/1.1 100 Continue\r\nX-First: 1\r\n\r\n"
                 b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
    "/continue2": b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
                  b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
    "/minus": b"HTTP/1.1 -200 X\r\nContent-Length: 0\r\n\r\n",
    "/fourdigits": b"HTTP/1.1 2000 X\r\nContent-Length: 0\r\n\r\n",
    "/twolengths": b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 5\r\n\r\nok",
    "/samelengths": b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok",
    "/noreason": b"HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n",
    "/emptyreason": b"HTTP/1.1 200 \r\nContent-Length: 0\r\n\r\n",
    "/eof": b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + b"to the end " * 100,
    "/chunkext": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                 b"1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n3\r\n123\r\n0\r\n\r\n",
    "/badchunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc",
    "/badterminator": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcXY0\r\n\r\n",
    "/lyingchunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n64\r\n0123456789",
    "/hugechunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffff\r\nabc",
    "/garbage": b"FOO/1.0 200 OK\r\n\r\n",
    "/nospace": b"HTTPgarbage\r\n\r\n",
    "/notanumber": b"HTTP/1.1 2x0 OK\r\n\r\n",
    "/empty": b"",
    "/malformed": b"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n",
    "/nokey": b"HTTP/1.1 200 OK\r\n: value\r\n\r\n",
    "/hugeheader": b"HTTP/1.1 200 OK\r\nX-Big: " + b"x" * (1 << 20) + b"\r\n\r\n",
    "/negativelength": b"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc",
    "/hugelength": b"HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nabc",
    "/head": b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n",
    "/nocontent": b"HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n",
    "/links/index.html": b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>\n"
        b"<a HREF  =  \"a.jad\">\n  Spaced \t &#32;out </a>\n"
        b"<A HREF=\"http://example.invalid/b.JAR\">Upper case</A>\n"
        b"<a href=notes.txt>Not a suite</a>\n"
        b"<a href=\"c.htm\">Folded\nlines &amp; spaces</a>\n"
        b"<a href=\"d.jad\" title=\"x.jad\">Extra attribute</a>\n"
        b"<a href=\"e.jad\"><img src=\"e.png\"></a>\n"
        b"<a href=\"f.jad\">After the image</a>\n</body></html>\n",
    "/links/schemes.html": b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>\n"
        b"<a href=\"socket://127.0.0.1:9/x.html\">A socket</a>\n"
        b"<a href=\"file:////Windows/JPreinstall/demo.jad\">A device file</a>\n"
        b"<a href=\"sms://+5550000/x.jad\">A message</a>\n"
        b"<a href=\"HTTPS://example.invalid/g.jad\">Secure</a>\n"
        b"<a href=\"//example.invalid/h.jar\">Same scheme</a>\n"
        b"<a href=\"//socket://127.0.0.1:9/y.html\">A socket as a host</a>\n"
        b"<a href=\"//file:///Windows/JPreinstall/demo.jad\">A device file as a host</a>\n"
        b"</body></html>\n",
    "/headers": b"HTTP/1.1 203 Fine Thanks\r\nContent-TYPE: text/x-test; charset=utf-8\r\n"
                b"X-Folded: first\r\n second\r\nX-Twice: 1\r\nX-Twice: 2\r\nX-Number: 12a\r\n"
                b"X-Int: 42\r\nContent-Encoding: identity\r\n"
                b"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nExpires: Sunday, 06-Nov-94 08:49:37 GMT\r\n"
                b"Last-Modified: Sun Nov  6 08:49:37 1994 GMT\r\nContent-Length: 4\r\n\r\nbody",
}


# Heads that never end: the first bytes, then one piece repeated until the client gives up
# (or 32 MB went out).
ENDLESS = {
    "/endless/headers": (b"HTTP/1.1 200 OK\r\n", b"X-Many: value\r\n"),
    "/endless/longheaders": (b"HTTP/1.1 200 OK\r\n", b"X-Long: " + b"v" * 1000 + b"\r\n"),
    "/endless/folds": (b"HTTP/1.1 200 OK\r\nX-Folded: a\r\n", b" b\r\n"),
    "/endless/cr": (b"HTTP/1.1 200 OK\r\n", b"\r"),
    "/endless/continue": (b"", b"HTTP/1.1 100 Continue\r\n\r\n"),
}


def _endless(sock, first, piece):
    block = piece * max(1, 65536 // len(piece))
    try:
        sock.sendall(first)
        for _ in range(512):
            sock.sendall(block)
    except OSError:
        pass


def _drip(sock, first, every=1.0, most=120):
    """Sends first, then a byte every so many seconds: never silent for the time-out limit,
    never done (until the client goes or most bytes went)."""
    try:
        sock.sendall(first)
        for _ in range(most):
            time.sleep(every)
            sock.sendall(b"x")
    except OSError:
        pass


def mutant(seed):
    """A valid response (by length or chunked) damaged by the seed: bytes flipped, dropped,
    doubled or cut short."""
    rng = random.Random(seed)
    body = bytes(rng.randrange(256) for _ in range(rng.randrange(0, 600)))
    if seed % 2:
        chunked, pos = b"", 0
        while pos < len(body):
            n = rng.randrange(1, 200)
            chunked += b"%x;x=%d\r\n" % (n, n) + body[pos:pos + n] + b"\r\n"
            pos += n
        data = (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-A: b\r\n folded\r\n\r\n"
                + chunked + b"0\r\n\r\n")
    else:
        data = (b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nDate: Sun, 06 Nov 1994 08:49:37 GMT"
                b"\r\n\r\n" % len(body) + body)
    data = bytearray(data)
    for _ in range(rng.randrange(1, 6)):
        if not data:
            break
        at = rng.randrange(len(data))
        kind = rng.randrange(4)
        if kind == 0:
            data[at] = rng.randrange(256)
        elif kind == 1:
            del data[at]
        elif kind == 2:
            data[at:at] = data[at:at + rng.randrange(1, 8)]
        else:
            del data[at:]
    return bytes(data)


# Requests that reached the server with "/refused/" anywhere in them: none may, since the
# client must refuse them before it sends ("/refused-count" answers how many did).
REFUSED_REQUESTS = []
# The last request to each "/record/<name>" ("/recorded/<name>" answers it).
RECORDED = {}


class Capture(socketserver.BaseRequestHandler):
    """The HTTP test server: "/capture" answers with the raw request as its body (so does
    "/record/<name>", which keeps it for "/recorded/<name>"), "/body" with
    the request's body de-chunked, "/date/<seconds>" with a Date header that Python's
    email.utils writes for that time, the canned paths with their bytes."""

    def handle(self):
        import email.utils
        request = _read_request(self.request)
        if b"/refused/" in request:
            REFUSED_REQUESTS.append(request)
        if not request:
            return
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        parts = line.split(" ")
        target = parts[1] if len(parts) > 1 else ""
        path = target.split("?")[0]
        if "://" in path:  # a proxy's request line
            path = "/" + path.split("://", 1)[1].split("/", 1)[1] if "/" in path.split("://", 1)[1] else "/"
        if path.startswith("/record/"):
            RECORDED[path[8:]] = request
        elif path.startswith("/recorded/"):
            kept = RECORDED.get(path[10:], b"")
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(kept)
                                 + kept)
            return
        if path == "/refused-count":
            count = str(len(REFUSED_REQUESTS)).encode()
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(count)
                                 + count)
            return
        if path in CANNED:
            self.request.sendall(CANNED[path])
            return
        if path in ENDLESS:
            _endless(self.request, *ENDLESS[path])
            return
        if path.startswith("/hostile/"):
            _hostile(self.request, path[9:], request)
            return
        if path.startswith("/mutant/"):
            self.request.sendall(mutant(int(path[8:])))
            return
        if path in ("/stall/head", "/stall/body"):
            # Silent after the head (or before it) for half a minute.
            if path == "/stall/body":
                self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
            time.sleep(30)
            return
        if path == "/drip/head":
            _drip(self.request, b"HTTP/1.1 200 OK\r\nX-Drip: ")
            return
        if path == "/headchunked":
            # A kept-alive answer to a HEAD: the head says chunked, no body follows.
            self.request.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
            time.sleep(20)
            return
        if path == "/slow.jad":
            jad = (b"MIDlet-Name: Slow\nMIDlet-Vendor: Tests\nMIDlet-Version: 1.0\n"
                   b"MIDlet-Jar-URL: slow.jar\nMIDlet-Jar-Size: 100000\n")
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: "
                                 b"text/vnd.sun.j2me.app-descriptor\r\nContent-Length: %d\r\n\r\n"
                                 % len(jad) + jad)
            return
        if path == "/slow.jar":
            # A JAR that stops coming after its first bytes: only a cancel ends the wait.
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"
                                 + b"x" * 1000)
            time.sleep(30)
            return
        if path.startswith("/capture") or path.startswith("/record/"):
            body = request
        elif path.startswith("/body"):
            head, _, raw = request.partition(b"\r\n\r\n")
            body = _dechunk(raw) if b"chunked" in head.lower() else raw
        elif path.startswith("/date/"):
            seconds = int(path[6:])
            date = email.utils.formatdate(seconds, usegmt=True)
            self.request.sendall(("HTTP/1.1 200 OK\r\nDate: %s\r\nContent-Length: 0\r\n\r\n"
                                  % date).encode())
            return
        else:
            self.request.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
            return
        self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body)


# Requests each hostile path has had ("/hostile/count/<name>" answers the number).
HOSTILE_REQUESTS = {}


def _hostile_jad(name, jar_url, size, extra=""):
    jad = ("MIDlet-Name: %s\nMIDlet-Vendor: Tests\nMIDlet-Version: 1.0\nMIDlet-1: %s, , A\n"
           "MIDlet-Jar-URL: %s\nMIDlet-Jar-Size: %d\n%s"
           % (name, name, jar_url, size, extra)).encode()
    return (b"HTTP/1.1 200 OK\r\nContent-Type: text/vnd.sun.j2me.app-descriptor\r\n"
            b"Content-Length: %d\r\n\r\n" % len(jad) + jad)


def _hostile(sock, name, request):
    """The misbehaving install servers: stalls, drips, endless answers, 503s for ever."""
    HOSTILE_REQUESTS[name] = HOSTILE_REQUESTS.get(name, 0) + 1
    try:
        if name.startswith("count/"):
            n = str(HOSTILE_REQUESTS.get(name[6:], 0)).encode()
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(n) + n)
        elif name == "busy.jad":
            sock.sendall(b"HTTP/1.1 503 Busy\r\nRetry-After: 0\r\nContent-Length: 0\r\n\r\n")
        elif name in ("silent.jad", "silent-notify"):
            time.sleep(30)
        elif name == "stalled.jad":
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/vnd.sun.j2me.app-descriptor\r\n"
                         b"Content-Length: 500\r\n\r\nMIDlet-Name: Stalled\n")
            time.sleep(30)
        elif name == "stalledjar.jad":
            sock.sendall(_hostile_jad("StalledJar", "stalled.jar", 100000))
        elif name == "stalled.jar":
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"PK" * 500)
            time.sleep(30)
        elif name == "endless.jad":
            _endless(sock, *ENDLESS["/endless/longheaders"])
        elif name == "endlessjar.jad":
            sock.sendall(_hostile_jad("EndlessJar", "endless.jar", 100000))
        elif name == "endless.jar":
            _endless(sock, *ENDLESS["/endless/folds"])
        elif name == "drip.jad":
            _drip(sock, b"HTTP/1.1 200 OK\r\nX-Drip: ")
        elif name == "dripjar.jad":
            sock.sendall(_hostile_jad("DripJar", "drip.jar", 100000))
        elif name == "drip.jar":
            _drip(sock, b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nPK")
        elif name == "resetjar.jad":
            sock.sendall(_hostile_jad("ResetJar", "reset.jar", 100000))
        elif name == "reset.jar":
            # Part of the JAR, then the connection reset (no orderly end); the pause lets a
            # slow client take the head first (a pause past the silence limit is 903 as well).
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"PK" * 500)
            time.sleep(2)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            sock.close()
        elif name == "lostflush.jad":
            # Reports to "/record/lostflush" of this server.
            host = re.search(rb"\r\nHost: *([^\r]+)", request, re.I).group(1).decode()
            sock.sendall(_hostile_jad("LostFlush", "lostflush.jar", 2000,
                                      "MIDlet-Install-Notify: http://%s/record/lostflush\n"
                                      % host))
        elif name == "lostflush.jar":
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2000\r\n\r\n" + b"PK" * 1000)
        elif name == "large.jar":
            sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n" + b"PK" * 500)
            time.sleep(5)
        elif name == "flood.jar":
            _endless(sock, b"HTTP/1.1 200 OK\r\n\r\n", b"PK\x03\x04")
        else:
            sock.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
    except OSError:
        pass


def start_http_capture():
    return serve(Capture).server_address[1]
