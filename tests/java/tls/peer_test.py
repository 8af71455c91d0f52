#!/usr/bin/env python3
"""Runs the TLS peer tests: starts the servers on 127.0.0.1, writes their ports, runs the
test classes on brevanic, and stops the servers by their process ids.

    peer_test.py --certs DIR --peer-classes DIR --loopback LIB --home HOME TESTS COMMAND...

Servers: OpenJDK's JSSE (peers/TlsPeer.java) with the disabled-algorithm lists cleared, for
a good chain and for refused ones; gnutls-serv (TLS 1.0, RC4) as an echo server; openssl
s_server, which has no suite in common with the client; a plain-text talker; JSSE's HTTPS
server, also behind tinyproxy's CONNECT; an SSL 3.0 server written from the SSL 3.0 text
(ssl3_server.py); a silent server, and proxies that refuse CONNECT or answer garbage."""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RC4_SUITES = "SSL_RSA_WITH_RC4_128_SHA,SSL_RSA_WITH_RC4_128_MD5,SSL_RSA_EXPORT_WITH_RC4_40_MD5"
JAVA_SECURITY = ("jdk.tls.disabledAlgorithms=\njdk.certpath.disabledAlgorithms=\n"
                 "jdk.tls.legacyAlgorithms=\n")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, process, what):
    for _ in range(300):
        if process.poll() is not None:
            raise RuntimeError("%s ended at start (status %d)" % (what, process.returncode))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("%s does not listen on %d" % (what, port))


def plain_talker(answer=b"HTTP/1.0 400 Bad Request\r\n\r\n", read_head=False):
    """Answers every connection with the bytes and closes it (with read_head, once it has
    read a request head, as a proxy answers CONNECT); with None, says nothing and keeps it
    open (a server that stalls every handshake)."""
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(5)
    kept = []

    def serve():
        while True:
            try:
                connection, _ = server.accept()
            except OSError:
                return
            if answer is None:
                kept.append(connection)
                continue
            try:
                head = b""
                while read_head and b"\r\n\r\n" not in head:
                    piece = connection.recv(4096)
                    if not piece:
                        break
                    head += piece
                connection.sendall(answer)
            except OSError:
                pass
            connection.close()

    threading.Thread(target=serve, daemon=True).start()
    return server


class Outcome:
    def __init__(self, returncode):
        self.returncode = returncode


def run_midlet(args, ports):
    """The secure MIDlet, run from its JAR in a fresh instance that trusts the test root, the
    user answering yes to the network questions, reads a page over https:// and a line over
    ssl://."""
    home = args.home + "-midlet"
    shutil.rmtree(home, ignore_errors=True)
    anchors = os.path.join(home, "root", "Windows", "certs", "DEVICE")
    os.makedirs(anchors)
    shutil.copy(os.path.join(args.certs, "root.cer"), anchors)
    shutil.copy(args.midlet, os.path.join(home, "root", "secure.jar"))
    emulator = args.command[:args.command.index(args.command[-1])]
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(emulator + [args.runtime, "-DAms.permission-answer=yes",
                                      "-Dtls.https.port=" + ports["https"],
                                      "-Dtls.ssl.port=" + ports["jsse"], "-jar", "/secure.jar",
                                      "SecureMidlet"],
                          env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", timeout=300)
    lines = [l[6:] if l.startswith("[JAVA]") else l for l in done.stdout.splitlines()]
    expected = ["https: 200 O=Brevanic Test;CN=localhost hello over https /midlet", "ssl: TLS TLSv1 "
                "SSL_RSA_WITH_RC4_128_SHA"]
    missing = [e for e in expected if e not in lines]
    print("\n".join(lines))
    if missing:
        print("secure MIDlet: missing %s (status %d)" % (missing, done.returncode))
        return Outcome(1)
    return Outcome(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--certs", required=True)
    parser.add_argument("--peer-classes", required=True)
    parser.add_argument("--loopback", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--midlet", help="the secure MIDlet's JAR, run on the plain runtime")
    parser.add_argument("--runtime", help="the plain runtime (after the emulator's words)")
    parser.add_argument("tests")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tls-peers-")
    processes = []
    talker = silent = refusing = garbage = None
    try:
        fixtures = os.path.join(work, "fixtures")
        shutil.copytree(args.certs, fixtures)
        security = os.path.join(work, "java.security")
        with open(security, "w") as f:
            f.write(JAVA_SECURITY)
        ports_file = os.path.join(work, "jsse-ports")
        specs = ["%s=%s:TLSv1:%s" % (name, os.path.join(args.certs, keystore + ".p12"), RC4_SUITES)
                 for name, keystore in (("jsse", "server"), ("jsse_expired", "expired"),
                                        ("jsse_stranger", "stranger"),
                                        ("jsse_not_ca", "under_not_ca"),
                                        ("jsse_ip", "ip_only"))]
        specs += ["%s=%s:TLSv1:%s:https" % (name, os.path.join(args.certs, keystore + ".p12"),
                                            RC4_SUITES)
                  for name, keystore in (("https", "server"), ("https_ip", "ip_only"))]
        log = open(os.path.join(work, "peers.log"), "w")
        jsse = subprocess.Popen(
            ["java", "-Djava.security.properties=" + security,
             "-Djdk.tls.useExtendedMasterSecret=false",
             "-Dsun.security.ssl.allowUnsafeRenegotiation=true", "-cp", args.peer_classes,
             "TlsPeer", ports_file] + specs, stdout=log, stderr=log)
        processes.append(jsse)
        chain = os.path.join(work, "server-chain.pem")
        with open(chain, "w") as f:
            for name in ("server", "intermediate"):
                with open(os.path.join(args.certs, name + ".pem")) as g:
                    f.write(g.read())
        gnutls_port = free_port()
        gnutls = subprocess.Popen(
            ["gnutls-serv", "--echo", "-p", str(gnutls_port), "--x509certfile", chain,
             "--x509keyfile", os.path.join(args.certs, "server.key"),
             "--priority", "NONE:+VERS-TLS1.0:+ARCFOUR-128:+RSA:+SHA1:+MD5:+COMP-NULL:"
             "+SIGN-ALL:%COMPAT"], stdout=log, stderr=log,
            env=dict(os.environ, LD_PRELOAD=args.loopback))
        processes.append(gnutls)
        openssl_port = free_port()
        openssl = subprocess.Popen(
            ["openssl", "s_server", "-accept", "127.0.0.1:%d" % openssl_port, "-tls1",
             "-cipher", "AES128-SHA:@SECLEVEL=0", "-cert", os.path.join(args.certs, "server.pem"),
             "-key", os.path.join(args.certs, "server.key"), "-quiet"],
            stdin=subprocess.PIPE, stdout=log, stderr=log)
        processes.append(openssl)
        ssl3_file = os.path.join(work, "ssl3-port")
        ssl3 = subprocess.Popen([sys.executable, os.path.join(HERE, "ssl3_server.py"), ssl3_file,
                                 os.path.join(args.certs, "direct.key"),
                                 os.path.join(args.certs, "direct.cer")], stdout=log, stderr=log)
        processes.append(ssl3)
        talker = plain_talker()
        silent = plain_talker(None)
        refusing = plain_talker(read_head=True)
        garbage = plain_talker(b"\x00\xffSSH-2.0 200 \x16\x03\x01\r\n\r\n", read_head=True)
        closed_port = free_port()
        for _ in range(600):
            if os.path.exists(ports_file) or jsse.poll() is not None:
                break
            time.sleep(0.05)
        with open(ports_file) as f:
            lines = f.read()
        for _ in range(200):
            if os.path.exists(ssl3_file) or ssl3.poll() is not None:
                break
            time.sleep(0.05)
        with open(ssl3_file) as f:
            ssl3_port = int(f.read())
        https_port = int(dict(line.split() for line in lines.splitlines())["https"])
        proxy_port = free_port()
        proxy_conf = os.path.join(work, "tinyproxy.conf")
        with open(proxy_conf, "w") as f:
            f.write("%sPort %d\nListen 127.0.0.1\nTimeout 30\nLogLevel Error\n"
                    "LogFile \"%s\"\nConnectPort %d\nConnectPort %d\n"
                    % ("User root\nGroup root\n" if os.geteuid() == 0 else "", proxy_port,
                       os.path.join(work, "tinyproxy.log"), https_port, closed_port))
        tinyproxy = subprocess.Popen(["tinyproxy", "-d", "-c", proxy_conf], stdout=log, stderr=log)
        processes.append(tinyproxy)
        wait_listening(proxy_port, tinyproxy, "tinyproxy")
        wait_listening(gnutls_port, gnutls, "gnutls-serv")
        wait_listening(openssl_port, openssl, "openssl s_server")
        with open(os.path.join(fixtures, "ports.txt"), "w") as f:
            f.write(lines)
            f.write("gnutls %d\nopenssl %d\nplain %d\nproxy %d\nclosed %d\nssl3 %d\nsilent %d\n"
                    "refusing %d\ngarbage %d\n"
                    % (gnutls_port, openssl_port, talker.getsockname()[1], proxy_port,
                       closed_port, ssl3_port, silent.getsockname()[1],
                       refusing.getsockname()[1], garbage.getsockname()[1]))
        done = subprocess.run([sys.executable, os.path.join(HERE, "..", "harness", "run_suite.py"),
                               "--fixtures", fixtures, args.home, args.tests] + args.command)
        if done.returncode == 0 and args.midlet:
            done = run_midlet(args, dict(line.split() for line in open(
                os.path.join(fixtures, "ports.txt")).read().splitlines()))
        if done.returncode != 0:
            log.flush()
            with open(os.path.join(work, "peers.log")) as f:
                print("peers' log:\n" + f.read()[-3000:])
        return done.returncode
    finally:
        for p in processes:
            p.kill()
            p.wait()
        if talker:
            talker.close()
        if silent:
            silent.close()
        for server in (refusing, garbage):
            if server:
                server.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
