#!/usr/bin/env python3
"""An SSL 3.0 server written from the SSL 3.0 specification, the peer for the client's SSL 3.0
path (no TLS library still speaks SSL 3.0): RSA key exchange with SSL_RSA_WITH_RC4_128_MD5 or
_SHA, the SSL 3.0 master secret, key block, record MAC and Finished hashes on Python's hashlib,
RC4 written out here, the RSA private key read with the openssl command. It checks what the
client sends (the pre-master secret must start with the negotiated version 3.0, the MAC of
every record, the client's Finished) and serves one exchange per connection: it answers an
application record "x" with "SSL3 x" and then sends close_notify.

    ssl3_server.py PORT_FILE KEY.pem CERT.cer [CHAIN.cer...]
Writes the port it listens on (127.0.0.1) to PORT_FILE; a failure is printed and ends the
connection."""
import hashlib
import os
import re
import socket
import subprocess
import sys
import threading

PAD1_MD5, PAD2_MD5 = b"\x36" * 48, b"\x5c" * 48
PAD1_SHA, PAD2_SHA = b"\x36" * 40, b"\x5c" * 40
VERSION = b"\x03\x00"


class Rc4:
    def __init__(self, key):
        s = list(range(256))
        j = 0
        for i in range(256):
            j = (j + s[i] + key[i % len(key)]) & 0xFF
            s[i], s[j] = s[j], s[i]
        self.s, self.i, self.j = s, 0, 0

    def crypt(self, data):
        out = bytearray()
        s = self.s
        for b in data:
            self.i = (self.i + 1) & 0xFF
            self.j = (self.j + s[self.i]) & 0xFF
            s[self.i], s[self.j] = s[self.j], s[self.i]
            out.append(b ^ s[(s[self.i] + s[self.j]) & 0xFF])
        return bytes(out)


def rsa_key(path):
    text = subprocess.run(["openssl", "rsa", "-in", path, "-noout", "-text"], check=True,
                          capture_output=True, text=True).stdout

    def number(name):
        m = re.search(name + r":\s*\n((?:\s+[0-9a-f:]+\n)+)", text)
        return int(re.sub(r"[\s:]", "", m.group(1)), 16)
    return number("modulus"), number("privateExponent")


def salted(secret, a, b, length):
    """MD5(secret ‖ SHA-1("A" ‖ secret ‖ a ‖ b)) ‖ MD5(secret ‖ SHA-1("BB" ...)) ..."""
    out = b""
    i = 1
    while len(out) < length:
        salt = bytes([0x40 + i]) * i
        out += hashlib.md5(secret + hashlib.sha1(salt + secret + a + b).digest()).digest()
        i += 1
    return out[:length]


def finished(messages, sender, master):
    inner = hashlib.md5(messages + sender + master + PAD1_MD5).digest()
    md5 = hashlib.md5(master + PAD2_MD5 + inner).digest()
    inner = hashlib.sha1(messages + sender + master + PAD1_SHA).digest()
    return md5 + hashlib.sha1(master + PAD2_SHA + inner).digest()


class Direction:
    def __init__(self, mac_secret, key, digest):
        self.mac_secret, self.rc4, self.digest, self.sequence = mac_secret, Rc4(key), digest, 0
        self.pad1, self.pad2 = (PAD1_MD5, PAD2_MD5) if digest == hashlib.md5 else (PAD1_SHA, PAD2_SHA)

    def mac(self, kind, fragment):
        inner = self.digest(self.mac_secret + self.pad1 + self.sequence.to_bytes(8, "big")
                            + bytes([kind]) + len(fragment).to_bytes(2, "big") + fragment).digest()
        self.sequence += 1
        return self.digest(self.mac_secret + self.pad2 + inner).digest()


class Connection:
    def __init__(self, sock, key, chain):
        self.sock, self.key, self.chain = sock, key, chain
        self.read_state = self.write_state = None

    def exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("client closed")
            data += chunk
        return data

    def record(self):
        header = self.exact(5)
        body = self.exact(int.from_bytes(header[3:5], "big"))
        kind = header[0]
        if self.read_state:
            plain = self.read_state.rc4.crypt(body)
            size = self.read_state.digest().digest_size
            fragment, mac = plain[:-size], plain[-size:]
            if self.read_state.mac(kind, fragment) != mac:
                raise ValueError("bad record MAC from the client")
            body = fragment
        return kind, body

    def send(self, kind, fragment):
        if self.write_state:
            fragment = self.write_state.rc4.crypt(fragment + self.write_state.mac(kind, fragment))
        self.sock.sendall(bytes([kind]) + VERSION + len(fragment).to_bytes(2, "big") + fragment)

    def serve(self):
        kind, hello = self.record()
        assert kind == 22 and hello[0] == 1, "no client_hello"
        client_random = hello[6:38]
        sid_length = hello[38]
        suites_at = 39 + sid_length
        count = int.from_bytes(hello[suites_at:suites_at + 2], "big") // 2
        offered = [int.from_bytes(hello[suites_at + 2 + 2 * i:suites_at + 4 + 2 * i], "big")
                   for i in range(count)]
        suite = 0x0005 if 0x0005 in offered else 0x0004
        digest = hashlib.sha1 if suite == 0x0005 else hashlib.md5
        server_random = os.urandom(32)
        session = os.urandom(32)
        body = VERSION + server_random + bytes([32]) + session + suite.to_bytes(2, "big") + b"\x00"
        messages = [hello, b"\x02" + len(body).to_bytes(3, "big") + body]
        certs = b"".join(len(c).to_bytes(3, "big") + c for c in self.chain)
        certs = len(certs).to_bytes(3, "big") + certs
        messages.append(b"\x0b" + len(certs).to_bytes(3, "big") + certs)
        messages.append(b"\x0e\x00\x00\x00")
        self.send(22, b"".join(messages[1:]))
        kind, exchange = self.record()
        assert kind == 22 and exchange[0] == 16, "no client_key_exchange"
        messages.append(exchange)
        n, d = self.key
        block = pow(int.from_bytes(exchange[4:], "big"), d, n).to_bytes((n.bit_length() + 7) // 8, "big")
        assert block[:2] == b"\x00\x02", "not a PKCS#1 block type 2 (SSL 3.0 sends no length)"
        pre_master = block[block.index(b"\x00", 2) + 1:]
        assert len(pre_master) == 48 and pre_master[:2] == VERSION, \
            "pre-master secret starts with %s" % pre_master[:2].hex()
        master = salted(pre_master, client_random, server_random, 48)
        keys = salted(master, server_random, client_random, 2 * (digest().digest_size + 16))
        m = digest().digest_size
        client = Direction(keys[:m], keys[2 * m:2 * m + 16], digest)
        server = Direction(keys[m:2 * m], keys[2 * m + 16:2 * m + 32], digest)
        kind, ccs = self.record()
        assert (kind, ccs) == (20, b"\x01"), "no change_cipher_spec"
        self.read_state = client
        expected = finished(b"".join(messages), b"CLNT", master)
        kind, fin = self.record()
        assert kind == 22 and fin[4:] == expected, "bad client Finished"
        messages.append(fin)
        self.send(20, b"\x01")
        self.write_state = server
        verify = finished(b"".join(messages), b"SRVR", master)
        self.send(22, b"\x14" + len(verify).to_bytes(3, "big") + verify)
        kind, data = self.record()
        assert kind == 23, "no application data"
        self.send(23, b"SSL3 " + data)
        self.send(21, b"\x01\x00")


def main():
    port_file, key_path, chain_paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    key = rsa_key(key_path)
    chain = [open(p, "rb").read() for p in chain_paths]
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    with open(port_file + ".tmp", "w") as f:
        f.write("%d\n" % server.getsockname()[1])
    os.rename(port_file + ".tmp", port_file)

    def serve(sock):
        try:
            Connection(sock, key, chain).serve()
        except Exception as e:  # the client's fault ends its connection
            print("ssl3_server: %s" % e, flush=True)
        finally:
            sock.close()

    while True:
        sock, _ = server.accept()
        threading.Thread(target=serve, args=(sock,), daemon=True).start()


if __name__ == "__main__":
    main()
