#!/usr/bin/env python3
"""Writes tls/Model.java: outputs of the TLS 1.0 pseudo-random function computed by a model
written from RFC 2246, section 5 (P_MD5 over the first half of the secret XOR P_SHA1 over
the second, the halves sharing the middle byte of an odd secret), on Python's HMAC.

    prf_model.py OUT_DIR"""
import hashlib
import hmac
import os
import sys


def p_hash(digest, secret, seed, length):
    out = b""
    a = seed
    while len(out) < length:
        a = hmac.new(secret, a, digest).digest()
        out += hmac.new(secret, a + seed, digest).digest()
    return out[:length]


def prf(secret, label, seed, length):
    half = (len(secret) + 1) // 2
    s1, s2 = secret[:half], secret[len(secret) - half:]
    md5 = p_hash(hashlib.md5, s1, label + seed, length)
    sha = p_hash(hashlib.sha1, s2, label + seed, length)
    return bytes(x ^ y for x, y in zip(md5, sha))


def main():
    cases = []
    for secret_length, label, seed_length, length in (
            (48, b"master secret", 64, 48), (48, b"key expansion", 64, 104),
            (5, b"client write key", 64, 16), (0, b"IV block", 64, 16),
            (48, b"client finished", 36, 12), (47, b"server finished", 36, 12),
            (1, b"x", 1, 1), (20, b"key expansion", 64, 200)):
        secret = bytes((i * 7 + secret_length) & 0xFF for i in range(secret_length))
        seed = bytes((i * 13 + 5) & 0xFF for i in range(seed_length))
        cases.append((secret.hex(), label.decode(), seed.hex(), length,
                      prf(secret, label, seed, length).hex()))
    rows = ",\n".join('        { "%s", "%s", "%s", "%d", "%s" }' % c for c in cases)
    os.makedirs(os.path.join(sys.argv[1], "tls"), exist_ok=True)
    with open(os.path.join(sys.argv[1], "tls", "Model.java"), "w") as f:
        f.write("package tls;\n\n/** Written by prf_model.py. */\nfinal class Model {\n"
                "    /** secret, label, seed, length, output (hex). */\n"
                "    static final String[][] PRF = {\n%s\n    };\n}\n" % rows)


if __name__ == "__main__":
    main()
