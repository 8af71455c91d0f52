#!/usr/bin/env python3
"""Writes the certificates of the TLS and X.509 tests with the openssl command.

    make_certs.py OUT

Every certificate is RSA-1024 (a few are shorter or longer on purpose) signed with SHA-1
(what the runtime verifies), through
`openssl ca` so that validity dates and extensions are exactly as asked. OUT gets NAME.cer
(DER) for each, NAME.key (PEM) and NAME.p12 (the key with its chain, password "secret")
for the servers, the folders device_root and device_my (PEM files that stand for the device's
certificate stores), and facts.txt: what openssl reads from each certificate ("NAME.subject",
".issuer", ".serial", ".notBefore", ".notAfter" in milliseconds, ".dns" names, ".version")."""
import base64
import calendar
import hashlib
import os
import shutil
import subprocess
import sys
import time

OPENSSL = "openssl"

CONFIG = """
[ca]
default_ca = test_ca
[test_ca]
database = {dir}/index.txt
serial = {dir}/serial
new_certs_dir = {dir}/new
default_md = {md}
policy = any
unique_subject = no
copy_extensions = none
email_in_dn = no
[any]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = optional
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca_ext]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ca_path0_ext]
basicConstraints = critical, CA:true, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
[ca_nosign_ext]
basicConstraints = critical, CA:true
keyUsage = critical, digitalSignature
[no_ca_ext]
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = CA:false
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost, IP:127.0.0.1
[ip_only_ext]
subjectAltName = IP:127.0.0.1
[other_name_ext]
basicConstraints = CA:false
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:other.test
[ip_wildcard_ext]
subjectAltName = DNS:*.0.0.1
[wildcard_ext]
subjectAltName = DNS:*.example.test, DNS:second.example.test
[code_ext]
extendedKeyUsage = codeSigning
[client_only_ext]
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = clientAuth
[sign_only_ext]
keyUsage = digitalSignature
extendedKeyUsage = serverAuth
[critical_ext]
1.2.3.4.5 = critical, DER:05:00
[plain_ext]
basicConstraints = CA:false
"""


def run(*args, stdin=None):
    subprocess.run(args, check=True, input=stdin, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


class Maker:
    def __init__(self, out):
        self.out = out
        self.work = os.path.join(out, "work")
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, "new"))
        self.serial = 1

    def key(self, name, bits, exponent, kept):
        path = os.path.join(self.out, name + ".key")
        if kept:
            shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), kept), path)
            return path
        run(OPENSSL, "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:%d" % bits,
            "-pkeyopt", "rsa_keygen_pubexp:%d" % exponent, "-out", path)
        return path

    def cert(self, name, subject, issuer=None, ext="no_ca_ext", start="20200101000000Z",
             end="20491231235959Z", md="sha1", bits=1024, exponent=65537, kept_key=None):
        """issuer None makes a self-signed certificate; kept_key names a key file beside this
        script to use instead of a new one."""
        key = self.key(name, bits, exponent, kept_key)
        config = os.path.join(self.work, "ca.cnf")
        with open(config, "w") as f:
            f.write(CONFIG.format(dir=self.work, md=md))
        with open(os.path.join(self.work, "index.txt"), "w"):
            pass
        with open(os.path.join(self.work, "serial"), "w") as f:
            f.write("%02X\n" % (self.serial + 0x40))
        self.serial += 1
        csr = os.path.join(self.work, name + ".csr")
        run(OPENSSL, "req", "-new", "-config", config, "-key", key, "-subj", subject, "-out", csr)
        pem = os.path.join(self.out, name + ".pem")
        signer = ["-selfsign", "-keyfile", key] if issuer is None else [
            "-cert", os.path.join(self.out, issuer + ".pem"),
            "-keyfile", os.path.join(self.out, issuer + ".key")]
        run(OPENSSL, "ca", "-batch", "-notext", "-config", config, "-extensions", ext,
            "-startdate", start, "-enddate", end, "-in", csr, "-out", pem, *signer)
        run(OPENSSL, "x509", "-in", pem, "-outform", "DER", "-out",
            os.path.join(self.out, name + ".cer"))

    def p12(self, name, chain):
        """The key, its certificate and the chain above it, for a JSSE server."""
        extra = []
        if chain:
            bundle = os.path.join(self.work, name + ".chain.pem")
            with open(bundle, "w") as f:
                for c in chain:
                    with open(os.path.join(self.out, c + ".pem")) as g:
                        f.write(g.read())
            extra = ["-certfile", bundle]
        run(OPENSSL, "pkcs12", "-export", "-passout", "pass:secret", "-name", "server",
            "-inkey", os.path.join(self.out, name + ".key"),
            "-in", os.path.join(self.out, name + ".pem"), *extra,
            "-out", os.path.join(self.out, name + ".p12"))


def facts(out, names):
    lines = []
    for name in names:
        cer = os.path.join(out, name + ".cer")
        text = subprocess.run([OPENSSL, "x509", "-inform", "DER", "-in", cer, "-noout",
                               "-nameopt", "sep_semi_plus_space", "-subject", "-issuer",
                               "-serial", "-dates", "-ext", "subjectAltName", "-text"],
                              check=True, capture_output=True, text=True).stdout
        for line in text.splitlines():
            for key in ("subject", "issuer", "serial"):
                if line.startswith(key + "="):
                    value = line[len(key) + 1:].replace("; ", ";")
                    lines.append("%s.%s %s" % (name, key, value))
            for key in ("notBefore", "notAfter"):
                if line.startswith(key + "="):
                    when = time.strptime(line[len(key) + 1:], "%b %d %H:%M:%S %Y GMT")
                    lines.append("%s.%s %d" % (name, key, calendar.timegm(when) * 1000))
            stripped = line.strip()
            if stripped.startswith("DNS:"):
                dns = [p[4:] for p in stripped.split(", ") if p.startswith("DNS:")]
                lines.append("%s.dns %s" % (name, ",".join(dns)))
            if stripped.startswith("Version:"):
                lines.append("%s.version %s" % (name, stripped.split()[1]))
        with open(cer, "rb") as f:
            digest = hashlib.sha1(f.read()).digest()
        lines.append("%s.fingerprint %s" % (name, base64.b64encode(digest).decode()))
    with open(os.path.join(out, "facts.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    m = Maker(out)
    # The test root's key is kept, so that its certificate (and the fingerprint the
    # certificate screens show) is the same in every build.
    m.cert("root", "/C=XX/O=Brevanic Test/CN=Test Root", ext="ca_ext", kept_key="test_root.key")
    m.cert("intermediate", "/C=XX/O=Brevanic Test/CN=Test Intermediate", "root", "ca_ext")
    m.cert("server", "/O=Brevanic Test/CN=localhost", "intermediate", "server_ext")
    m.cert("direct", "/CN=localhost", "root", "server_ext")
    m.cert("expired", "/CN=localhost", "root", "server_ext", "20010101000000Z",
           "20020101000000Z")
    m.cert("future", "/CN=localhost", "root", "server_ext", "20900101000000Z",
           "20910101000000Z")
    m.cert("other_root", "/C=XX/O=Elsewhere/CN=Other Root", ext="ca_ext")
    m.cert("stranger", "/CN=localhost", "other_root", "server_ext")
    m.cert("not_ca", "/O=Brevanic Test/CN=Not A CA", "root", "no_ca_ext")
    m.cert("under_not_ca", "/CN=localhost", "not_ca", "server_ext")
    m.cert("path0", "/O=Brevanic Test/CN=Path Zero", "root", "ca_path0_ext")
    m.cert("below_path0", "/O=Brevanic Test/CN=Below Path Zero", "path0", "ca_ext")
    m.cert("too_deep", "/CN=localhost", "below_path0", "server_ext")
    m.cert("no_sign", "/O=Brevanic Test/CN=No Cert Sign", "root", "ca_nosign_ext")
    m.cert("under_no_sign", "/CN=localhost", "no_sign", "server_ext")
    m.cert("critical", "/CN=localhost", "root", "critical_ext")
    m.cert("sha256", "/CN=localhost", "root", "server_ext", md="sha256")
    m.cert("ip_only", "/CN=127.0.0.1", "root", "ip_only_ext")
    m.cert("wildcard", "/CN=*.example.test", "root", "wildcard_ext")
    m.cert("code", "/CN=Code Signer", "root", "code_ext")
    # Server certificates a client must refuse whoever issued them, and a CA whose key is
    # too long to be used at all.
    m.cert("short_key", "/CN=localhost", "root", "server_ext", bits=512)
    m.cert("client_only", "/CN=localhost", "root", "client_only_ext")
    m.cert("sign_only", "/CN=localhost", "root", "sign_only_ext")
    m.cert("long_key_ca", "/O=Brevanic Test/CN=Long Key CA", "root", "ca_ext", bits=4352)
    m.cert("under_long_key", "/CN=localhost", "long_key_ca", "server_ext")
    # A CA whose public exponent is 2^1000 + 1 (a verification with it costs as much as a
    # signature) and one certificate it issued; bytes it and the long key signed.
    m.cert("big_exponent", "/O=Brevanic Test/CN=Big Exponent CA", "root", "ca_ext",
           exponent=2 ** 1000 + 1)
    m.cert("under_big_exponent", "/CN=localhost", "big_exponent", "server_ext")
    # What a server may present when it renegotiates: another name, the first server's
    # subject with DNS names for another host, the first server's subject and names with a
    # new key under the same intermediate, and the IP-only server's subject with a wildcard
    # against its address.
    m.cert("other_name", "/O=Brevanic Test/CN=other.test", "root", "other_name_ext")
    m.cert("san_elsewhere", "/O=Brevanic Test/CN=localhost", "root", "other_name_ext")
    m.cert("new_key", "/O=Brevanic Test/CN=localhost", "intermediate", "server_ext")
    m.cert("ip_wildcard", "/CN=127.0.0.1", "root", "ip_wildcard_ext")
    signed = os.path.join(out, "signed.data")
    with open(signed, "wb") as f:
        f.write(b"signed with keys a verifier must refuse\n")
    for signer in ("big_exponent", "long_key_ca"):
        signature = subprocess.run([OPENSSL, "dgst", "-sha1", "-sign",
                                    os.path.join(out, signer + ".key"), signed],
                                   check=True, capture_output=True).stdout
        with open(os.path.join(out, signer + ".sig"), "w") as f:
            f.write(base64.b64encode(signature).decode() + "\n")
    for server, chain in (("server", ["intermediate"]), ("direct", []), ("expired", []),
                          ("stranger", []), ("under_not_ca", ["not_ca"]), ("ip_only", []),
                          ("other_name", []), ("san_elsewhere", []), ("new_key", ["intermediate"]),
                          ("ip_wildcard", [])):
        m.p12(server, chain)
    shutil.rmtree(m.work)
    # The device's "Root" store: another root, and a copy of the test root behind a bundle's
    # text; its "My" store: a certificate only TLS servers may use.
    stores = {"device_root": [("other_root.pem", ["other_root"]), ("test_root.pem", ["root"])],
              "device_my": [("direct.pem", ["direct"])]}
    for folder, files in stores.items():
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
        os.makedirs(os.path.join(out, folder))
        for name, certs in files:
            with open(os.path.join(out, folder, name), "w") as f:
                f.write("Bundle of the test certificates\n")
                for cert in certs:
                    with open(os.path.join(out, cert + ".pem")) as g:
                        f.write(g.read())
    facts(out, ["root", "intermediate", "server", "wildcard", "ip_only", "future", "code",
                "other_root"])


if __name__ == "__main__":
    main()
