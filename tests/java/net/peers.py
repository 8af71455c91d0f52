"""Real HTTP peers for the connection tests: nginx and tinyproxy, each started with a
configuration of its own in a folder the test owns, on a port the system picked, listening
on 127.0.0.1 only, and stopped by its PID."""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def _wait_listening(port, process, name):
    for _ in range(100):
        if process.poll() is not None:
            raise RuntimeError("%s ended at start (status %d)" % (name, process.returncode))
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("%s does not listen on %d" % (name, port))


class Peer:
    def __init__(self, name, command, port):
        self.name = name
        self.port = port
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        _wait_listening(port, self.process, name)

    def stop(self):
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()


def htpasswd(user, password):
    hashed = subprocess.run(["openssl", "passwd", "-apr1", password], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.strip()
    return "%s:%s\n" % (user, hashed)


def start_nginx(folder, www, locations):
    """nginx serving the folder www, with extra location blocks (text with {folder})."""
    port = free_port()
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "temp"))
    user = "user root;\n" if os.geteuid() == 0 else ""
    conf = """%(user)sdaemon off;
worker_processes 1;
pid %(folder)s/nginx.pid;
error_log %(folder)s/error.log;
events { worker_connections 128; }
http {
    include /etc/nginx/mime.types;
    access_log off;
    client_body_temp_path %(folder)s/temp/body;
    proxy_temp_path %(folder)s/temp/proxy;
    fastcgi_temp_path %(folder)s/temp/fastcgi;
    uwsgi_temp_path %(folder)s/temp/uwsgi;
    scgi_temp_path %(folder)s/temp/scgi;
    keepalive_timeout 30;
    server {
        listen 127.0.0.1:%(port)d;
        root %(www)s;
        autoindex on;
%(locations)s
    }
}
""" % {"user": user, "folder": folder, "port": port, "www": www,
       "locations": locations.replace("{folder}", folder)}
    path = os.path.join(folder, "nginx.conf")
    with open(path, "w") as f:
        f.write(conf)
    return Peer("nginx", ["nginx", "-p", folder, "-c", path], port)


def start_tinyproxy(folder, user, password):
    """tinyproxy asking for basic credentials, forwarding to the loopback only."""
    port = free_port()
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    owner = "User root\nGroup root\n" if os.geteuid() == 0 else ""
    conf = """%sPort %d
Listen 127.0.0.1
Timeout 30
MaxClients 50
LogLevel Error
LogFile "%s/tinyproxy.log"
BasicAuth %s %s
ConnectPort 443
""" % (owner, port, folder, user, password)
    path = os.path.join(folder, "tinyproxy.conf")
    with open(path, "w") as f:
        f.write(conf)
    return Peer("tinyproxy", ["tinyproxy", "-d", "-c", path], port)


def start_python_http(folder):
    """Python's own http.server on the folder (directory listings, HTTP/1.0 answers)."""
    port = free_port()
    return Peer("http.server", [sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                                "--directory", folder, str(port)], port)
