#!/usr/bin/env python3
"""Writes the signed suites of the install tests: certificate chains made with the openssl
command (tests/java/tls/make_certs.py) and the JAR signature as the descriptor carries it,
`openssl dgst -sha1 -sign` over the whole JAR in Base64, each descriptor with one chain or
signature fault, or none.

    make_signed.py <fixture folder with ok.jar>

Writes signing/ (the roots to trust: root.cer, operator_root.cer, and fingerprints.txt with
the operator root's fingerprint), tampered.jar (ok.jar with one byte changed) and the
signed_*.jad descriptors, and two unsigned ones asking for a permission no domain grants."""
import base64
import hashlib
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tls"))
import make_certs  # noqa: E402


def der64(folder, name):
    with open(os.path.join(folder, name + ".cer"), "rb") as f:
        return base64.b64encode(f.read()).decode()


def signature(folder, key, jar):
    raw = subprocess.run(["openssl", "dgst", "-sha1", "-sign", os.path.join(folder, key + ".key"),
                          jar], check=True, capture_output=True).stdout
    return base64.b64encode(raw).decode()


def main():
    out = sys.argv[1]
    signing = os.path.join(out, "signing")
    m = make_certs.Maker(signing)
    m.cert("root", "/C=XX/O=Brevanic Signing/CN=Signing Root", ext="ca_ext")
    m.cert("intermediate", "/O=Brevanic Signing/CN=Signing CA", "root", "ca_ext")
    m.cert("signer", "/C=XX/O=Brevanic Vendor/CN=Vendor", "intermediate", "code_ext")
    m.cert("other_signer", "/O=Brevanic Vendor/CN=Someone Else", "intermediate", "code_ext")
    m.cert("expired", "/O=Brevanic Vendor/CN=Expired", "intermediate", "code_ext",
           "20010101000000Z", "20020101000000Z")
    m.cert("server", "/O=Brevanic Vendor/CN=Server Only", "intermediate", "server_ext")
    m.cert("not_ca", "/O=Brevanic Signing/CN=Not A CA", "root", "no_ca_ext")
    m.cert("under_not_ca", "/O=Brevanic Vendor/CN=Under Not A CA", "not_ca", "code_ext")
    m.cert("stranger_root", "/O=Elsewhere/CN=Stranger Root", ext="ca_ext")
    m.cert("stranger", "/O=Elsewhere/CN=Stranger", "stranger_root", "code_ext")
    m.cert("operator_root", "/C=XX/O=Brevanic Operator/CN=Operator Root", ext="ca_ext")
    m.cert("operator_signer", "/O=Brevanic Operator/CN=Operator Vendor", "operator_root",
           "code_ext")
    shutil.rmtree(m.work)
    with open(os.path.join(signing, "operator_root.cer"), "rb") as f:
        fingerprint = base64.b64encode(hashlib.sha1(f.read()).digest()).decode()
    with open(os.path.join(signing, "fingerprints.txt"), "w") as f:
        f.write("operator_root %s\n" % fingerprint)

    jar = os.path.join(out, "ok.jar")
    with open(jar, "rb") as f:
        whole = bytearray(f.read())
    whole[len(whole) // 2] ^= 0x01
    with open(os.path.join(out, "tampered.jar"), "wb") as f:
        f.write(whole)
    size = os.path.getsize(jar)

    def jad(name, jar_name, sig, chains, extra=()):
        lines = ["MIDlet-Name: Fixture", "MIDlet-Vendor: Brevanic Tests", "MIDlet-Version: 1.0",
                 "MIDlet-Jar-URL: %s.jar" % jar_name, "MIDlet-Jar-Size: %d" % size] + list(extra)
        if sig is not None:
            lines.append("MIDlet-Jar-RSA-SHA1: " + sig)
        for n, chain in enumerate(chains, 1):
            for k, cert in enumerate(chain, 1):
                lines.append("MIDlet-Certificate-%d-%d: %s" % (n, k, der64(signing, cert)))
        with open(os.path.join(out, name + ".jad"), "w", newline="") as f:
            f.write("\n".join(lines) + "\n")

    good = signature(signing, "signer", jar)
    chain = ["signer", "intermediate"]
    jad("signed_good", "ok", good, [chain])
    jad("signed_direct", "ok", signature(signing, "operator_signer", jar), [["operator_signer"]])
    jad("signed_second", "ok", good, [["stranger"], chain])
    jad("signed_tampered", "tampered", good, [chain])
    jad("signed_badtext", "ok", good[:10] + "*" + good[11:], [chain])
    jad("signed_othercert", "ok", good, [["other_signer", "intermediate"]])
    jad("signed_expired", "ok", signature(signing, "expired", jar), [["expired", "intermediate"]])
    jad("signed_unknown", "ok", signature(signing, "stranger", jar), [["stranger"]])
    jad("signed_notca", "ok", signature(signing, "under_not_ca", jar), [["under_not_ca", "not_ca"]])
    jad("signed_server", "ok", signature(signing, "server", jar), [["server", "intermediate"]])
    jad("signed_nochain1", "ok", good, [])
    # A permission no domain of this device grants (the smart-card API is not part of it):
    # required it fails the install, optional it is left out.
    jad("unsigned_denied", "ok", None, [], ["MIDlet-Permissions: javax.microedition.apdu.aid"])
    jad("unsigned_optional", "ok", None, [],
        ["MIDlet-Permissions-Opt: javax.microedition.apdu.aid"])
    # The same suite without a signature, as an update of a signed one.
    jad("unsigned_update", "ok", None, [])
    with open(os.path.join(out, "signed_nochain1.jad"), "a") as f:
        f.write("MIDlet-Certificate-2-1: %s\n" % der64(signing, "signer"))


if __name__ == "__main__":
    main()
