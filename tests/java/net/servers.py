"""Loopback servers for the connection tests, each on a port the system picks, on threads of
this process: echo, a refused port, half-closing servers, a slow one, a bulk transfer with
checksums, and a DNS responder for the resolver test."""
import socket
import socketserver
import struct
import threading
import time
import zlib


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def _serve(handler):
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


def start_stream_servers():
    """The servers by name, and their ports."""
    servers = {"echo": Echo, "halfclose": HalfClose, "upper": Upper, "slow": Slow, "bulk": Bulk}
    ports = {name: _serve(h).server_address[1] for name, h in servers.items()}
    ports["refused"] = refused_port()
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
