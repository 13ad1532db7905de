"""The CardDAV servers and the plain web servers that server_sync_test.py starts on 127.0.0.1."""

import base64
import http.server
import os
import random
import re
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.error
import urllib.request

HOST = "127.0.0.1"
ADDRESS_BOOK_BODY = (b'<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">'
                     b"<set><prop><resourcetype><collection/><C:addressbook/></resourcetype>"
                     b"<displayname>%s</displayname></prop></set></mkcol>")


def expect(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)
    print("ok:", what)


def free_port():
    """A free port below the kernel's ephemeral range: no outgoing connection of the tests running
    beside this one, and no other port-0 bind, takes it between this look and the server's bind."""
    with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
        ephemeral = int(f.read().split()[0])
    for _ in range(200):
        port = random.randrange(10000, ephemeral) if ephemeral > 10001 else 0
        with socket.socket() as s:
            try:
                s.bind((HOST, port))
            except OSError:
                continue
            return s.getsockname()[1]
    sys.exit("no free port")


def wait_for_port(port, process):
    """True once the server listens; False when it ended first (its port was taken meanwhile)."""
    for _ in range(600):  # a minute: only a guard against a server that never starts
        if process.poll() is not None:
            return False
        try:
            socket.create_connection((HOST, port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.1)
    sys.exit("the server did not start")


def start_server(command_for_port, **popen):
    """(process, port) of a server started with command_for_port(port), on another port when the
    first one it was given was taken before it could bind it."""
    for _ in range(5):
        port = free_port()
        process = subprocess.Popen(command_for_port(port), **popen)
        if wait_for_port(port, process):
            return process, port
    sys.exit("the server ended at every start")


def make_authority(root):
    """ca.pem, and a key and certificate signed by it for each name: {name: (cert, key)}."""
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=root, check=True, capture_output=True)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Autorita di prova", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    made = {}
    for name, alt in (("good", "IP:127.0.0.1"), ("otherhost", "DNS:altro.example")):
        with open(os.path.join(root, name + ".ext"), "w") as f:
            f.write(f"subjectAltName={alt}\nbasicConstraints=CA:FALSE\n")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                "-subj", "/CN=" + name)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext")
        made[name] = (os.path.join(root, name + ".pem"), os.path.join(root, name + ".key"))
    return os.path.join(root, "ca.pem"), made


class BookFiles:
    """Books made and read in the folder self.root by the tool self.tool, run through self.run."""

    def new_book(self, name, lines):
        self.run(self.tool, "create", name[:-4])
        with open(os.path.join(self.root, "in.txt"), "w", encoding="cp1252", newline="") as f:
            f.write("".join(line + "|" * 17 + "\r\n" for line in lines))
        self.run(self.tool, "import", name, "in.txt")

    def book_bytes(self, book="Amici.pab"):
        with open(os.path.join(self.root, book), "rb") as f:
            return f.read()


class Server:
    """The server, and plain requests to it as another client makes them."""

    def __init__(self, root, kind, user, password):
        self.root = root
        storage = os.path.join(root, "storage")
        self.context = None
        self.auth = None
        self.log = None
        self.marks = 0
        if kind == "radicale":
            self.ca, self.certs = make_authority(root)
            cert, key = self.certs["good"]
            self.context = ssl.create_default_context(cafile=self.ca)
            self.auth = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
            users = os.path.join(root, "users")
            with open(users, "w") as f:
                f.write(f"{user}:{password}\n")
            config = os.path.join(root, "radicale.conf")

            def radicale(port):
                with open(config, "w") as f:
                    f.write(f"[server]\nhosts = {HOST}:{port}\nssl = True\ncertificate = {cert}\nkey = {key}\n"
                            f"[auth]\ntype = htpasswd\nhtpasswd_filename = {users}\nhtpasswd_encryption = plain\n"
                            f"[rights]\ntype = owner_only\n[storage]\nfilesystem_folder = {storage}\n"
                            f"[logging]\nlevel = warning\n")
                return ["radicale", "--config", config]

            self.process, self.port = start_server(radicale)
            self.root_url = f"https://{HOST}:{self.port}/"
            self.book_url = self.root_url + user + "/rubrica/"
        else:
            # Its log holds a line per request.
            self.log = os.path.join(root, "xandikos.log")
            with open(self.log, "w") as log:
                self.process, self.port = start_server(
                    lambda port: ["xandikos", "-d", storage, "--defaults", "-l", HOST, "-p", str(port)],
                    stdout=log, stderr=log)
            self.root_url = f"http://{HOST}:{self.port}/"
            self.book_url = self.root_url + "user/contacts/addressbook/"

    def request(self, method, url, body=None, headers=None):
        """(status, headers, body) of one request."""
        req = urllib.request.Request(url, data=body, method=method, headers=headers or {})
        if self.auth:
            req.add_header("Authorization", self.auth)
        try:
            with urllib.request.urlopen(req, timeout=30, context=self.context) as answer:
                return answer.status, answer.headers, answer.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read().decode()

    def requests_logged(self):
        """How many requests the server answered so far, not counting the test's own marks; None
        when it logs none. The server logs a request only after answering it, so a mark of the
        test's own is asked first and waited for in the log: every request answered before it is
        logged before it."""
        if not self.log:
            return None
        self.marks += 1
        mark = f"/quibro-mark-{self.marks}"
        self.request("GET", self.root_url + mark[1:])
        for _ in range(1200):  # a minute: only a guard against a server that logs nothing
            with open(self.log) as f:
                lines = [line for line in f if "aiohttp.access" in line]
            if any(mark in line for line in lines):
                return sum(1 for line in lines if "/quibro-mark-" not in line)
            time.sleep(0.05)
        sys.exit("the server never logged the test's mark")

    def make_address_book(self, url, name):
        status, _, _ = self.request("MKCOL", url, ADDRESS_BOOK_BODY % name.encode(),
                                    {"Content-Type": "application/xml"})
        expect(status == 201, f"the server makes the address book {name}")

    def etags(self):
        """{card name: ETag} of every card."""
        _, _, listing = self.request("PROPFIND", self.book_url,
                                     b'<?xml version="1.0"?><propfind xmlns="DAV:"><prop><getetag/></prop></propfind>',
                                     {"Depth": "1", "Content-Type": "application/xml"})
        found = {}
        for response in re.findall(r"<(?:\w+:)?response>(.*?)</(?:\w+:)?response>", listing, re.S):
            href = re.search(r"<(?:\w+:)?href>([^<]+)</", response).group(1)
            etag = re.search(r"<(?:\w+:)?getetag>([^<]+)</", response)
            if not href.endswith("/") and etag:
                found[href.rsplit("/", 1)[1]] = etag.group(1)
        return found

    def cards(self):
        """{card name: text} of every card."""
        return {name: self.request("GET", self.book_url + name)[2] for name in self.etags()}

    def put(self, name, text):
        status, _, _ = self.request("PUT", self.book_url + name, text.encode(), {"Content-Type": "text/vcard"})
        expect(status in (201, 204), f"another client writes {name}")

    def delete(self, name):
        status, _, _ = self.request("DELETE", self.book_url + name)
        expect(status in (200, 204), f"another client deletes {name}")

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)


class WebServer:
    """A plain web server on 127.0.0.1 that knows nothing of WebDAV, over TLS when given a certificate."""

    def __init__(self, folder, cert=None):
        handler = getattr(self, "handler", lambda *a: http.server.SimpleHTTPRequestHandler(*a, directory=folder))
        self.httpd = http.server.ThreadingHTTPServer((HOST, 0), handler)
        scheme = "http"
        if cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*cert)
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
            scheme = "https"
        self.url = f"{scheme}://{HOST}:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()




class ClosingServer:
    """A server on 127.0.0.1 that takes each connection and closes it without a word."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind((HOST, 0))
        self.listener.listen()
        self.connections = 0
        self.url = f"http://{HOST}:{self.listener.getsockname()[1]}/"
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections += 1
            connection.recv(65536)
            connection.close()

    def stop(self):
        self.listener.close()


class RedirectingServer(WebServer):
    """A web server on 127.0.0.1 that sends every PROPFIND to another host."""

    def __init__(self, folder, elsewhere):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_PROPFIND(self):
                self.send_response(301)
                self.send_header("Location", elsewhere)
                self.send_header("Content-Length", "0")
                self.end_headers()

        self.handler = lambda *a: Handler(*a, directory=folder)
        super().__init__(folder)
