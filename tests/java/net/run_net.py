#!/usr/bin/env python3
"""Runs the connection tests on brevanic against loopback servers this script starts.

    run_net.py HOME TESTS COMMAND...

TESTS is a file with one test class a line. The servers' ports reach the tests as system
properties ("net.<server>" = port) through the instance's registry. Names resolve through
the C library of the runtime: with qemu-arm, its -L folder holds the test's own hosts file,
nsswitch.conf and resolv.conf, which names a DNS responder on a loopback address, so the
machine's resolver is never asked. SocketTest runs a second time with an input buffer
("com.sun.cldc.io.j2me.socket.buffersize"). Passes when every run ends "N passed, 0 failed"
with status 0."""
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEST_DATA = os.path.join(HERE, "..", "..", "data")
sys.path.insert(0, HERE)
import peers  # noqa: E402
import servers  # noqa: E402

PROPERTIES_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties"


def registry(properties):
    lines = ["[%s]" % PROPERTIES_KEY]
    lines += ['"%s"="%s"' % (k, v) for k, v in sorted(properties.items())]
    return "\n".join(lines) + "\n"


def run(home, tests, command, properties):
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "root"))
    with open(os.path.join(home, "registry.reg"), "w") as f:
        f.write(registry(properties))
    env = dict(os.environ, BREVANIC_HOME=home, BREVANIC_TEST_EXIT="1")
    env.pop("DISPLAY", None)
    done = subprocess.run(command + tests, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, errors="replace", timeout=600)
    report = [line[6:] if line.startswith("[JAVA]") else line for line in done.stdout.splitlines()]
    expected = "%d passed, 0 failed" % len(tests)
    ok = done.returncode == 0 and report and report[-1] == expected and \
        not any(line.startswith("FAIL") for line in report)
    print("\n".join(report if ok else report[-60:]))
    if not ok:
        print("run_net: expected '%s', status %d" % (expected, done.returncode))
    return ok


def pattern(n):
    return bytes(ord("a") + i % 26 for i in range(n))


def start_http_peers(folder, properties):
    """The HTTP test server, nginx in front of it and tinyproxy; their ports as properties."""
    capture = servers.start_http_capture()
    www = os.path.join(folder, "www")
    shutil.rmtree(www, ignore_errors=True)
    os.makedirs(os.path.join(www, "secret"))
    for name in ("file.txt", "secret/file.txt"):
        with open(os.path.join(www, name), "wb") as f:
            f.write(pattern(3000))
    for name in ("app.jad", "app.jar", "page.html", "notes.txt"):
        with open(os.path.join(www, name), "w") as f:
            f.write("MIDlet-Name: App\n")
    # 3D files: a sample world of the test data, and a world whose background image is the external
    # reference "checker.png", resolved beside it (tests/java/midlets/make_m3g_resources.py).
    m3g = os.path.join(www, "m3g")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "midlets", "make_m3g_resources.py"), m3g],
                   check=True)
    shutil.copy(os.path.join(TEST_DATA, "m3g", "simple.m3g"), m3g)
    with open(os.path.join(folder, "htpasswd"), "w") as f:
        f.write(peers.htpasswd("user", "secret"))
    locations = """
        location /chunked { proxy_pass http://127.0.0.1:%(c)d/eof; }
        location /echo-body { proxy_pass http://127.0.0.1:%(c)d/body; }
        location = /r1 { return 302 /r2; }
        location /secret/ { auth_basic "test"; auth_basic_user_file %(htpasswd)s; }
""" % {"c": capture, "htpasswd": os.path.join(folder, "htpasswd")}
    nginx = peers.start_nginx(os.path.join(folder, "nginx"), www, locations)
    proxy = peers.start_tinyproxy(os.path.join(folder, "tinyproxy"), "pu", "pp")
    python = peers.start_python_http(www)
    properties.update({"net.http": str(capture), "net.nginx": str(nginx.port),
                       "net.tinyproxy": str(proxy.port), "net.pyhttp": str(python.port)})
    return [nginx, proxy, python]


def main():
    home, listing, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(listing) as f:
        tests = f.read().split()
    properties = {"net." + name: str(port) for name, port in servers.start_stream_servers().items()}
    properties["microedition.ua.prefix"] = "Pre/1 "
    properties["microedition.ua.postfix"] = " Post/2"
    properties["com.vorx.net.timeout"] = "3"
    started = start_http_peers(home + "-peers", properties)
    try:
        return run_all(home, tests, command, properties)
    finally:
        for peer in started:
            peer.stop()


def run_all(home, tests, command, properties):
    properties["net.hosts-name"] = "echo.hosts.brevanic.test"
    properties["net.unknown-name"] = "nosuch.brevanic.test"
    if "qemu" in os.path.basename(command[0]):
        prefix = os.path.join(home + "-resolver", "etc")
        shutil.rmtree(prefix, ignore_errors=True)
        os.makedirs(prefix)
        resolver = "127.53.%d.%d" % (random.randint(1, 254), random.randint(1, 254))
        try:
            servers.DnsResponder(resolver, "slow.dns.brevanic.test", 1.5)
            properties["net.dns-name"] = "slow.dns.brevanic.test"
        except OSError:
            resolver = "127.0.0.1"  # no port 53 here: that part of the test is left out
        with open(os.path.join(prefix, "hosts"), "w") as f:
            f.write("127.0.0.1 localhost\n127.0.0.1 echo.hosts.brevanic.test\n")
        with open(os.path.join(prefix, "nsswitch.conf"), "w") as f:
            f.write("hosts: files dns\n")
        with open(os.path.join(prefix, "resolv.conf"), "w") as f:
            # The responder answers the slow name 1.5 s late on purpose; the resolver's own
            # time-out (30 s, the C library's most) only ends a lookup that never comes, so
            # a loaded machine that delays the answer further fails nothing.
            f.write("nameserver %s\noptions timeout:30 attempts:1\n" % resolver)
        command = command[:1] + ["-L", os.path.dirname(prefix)] + command[1:]
    else:
        tests = [t for t in tests if t != "net.ResolverTest"]
    ok = run(home, tests, command, properties)
    if "net.SocketTest" in tests:
        buffered = dict(properties)
        buffered["com.sun.cldc.io.j2me.socket.buffersize"] = "512"
        ok = run(home + "-buffered", ["net.SocketTest"], command, buffered) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
