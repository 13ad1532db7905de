#!/usr/bin/env python3
"""quibro-book syncing with a CardDAV server that misbehaves, played by this test on 127.0.0.1.

server_faults_test.py QUIBRO_BOOK COMMIT_CONTACT

The fake server holds one address book, /book/, in memory; each case sets what it does wrong:
hrefs that lead to another port or down to plain HTTP, an answer too big, cards listed without an
ETag or with one that holds a line break, a card gone between the listing and its fetch, a 412 in
the middle of a conflict. Every request it gets is logged, with its headers.
"""

import http.server
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile

from dav_servers import BookFiles, ClosingServer, WebServer, expect, make_authority

QUIBRO_BOOK, COMMIT_CONTACT = sys.argv[1], sys.argv[2]
MULTI = ('<?xml version="1.0" encoding="utf-8"?>\n<d:multistatus xmlns:d="DAV:" '
         'xmlns:c="urn:ietf:params:xml:ns:carddav">%s</d:multistatus>')


def response(href, props="", status="HTTP/1.1 200 OK"):
    if not props:
        return f"<d:response><d:href>{href}</d:href><d:status>{status}</d:status></d:response>"
    return (f"<d:response><d:href>{href}</d:href><d:propstat><d:prop>{props}</d:prop>"
            f"<d:status>{status}</d:status></d:propstat></d:response>")


BOOK_TYPE = "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"


class FakeDav(WebServer):
    """The server; its attributes say how it misbehaves."""

    def __init__(self, cert=None):
        self.cards = {}  # name: (text, version)
        self.log = []  # (method, path, headers)
        self.principal_href = "/principal/"
        self.member_href = None  # the href of every card in a listing, when set
        self.listed_etags = True
        self.etag_suffix = ""  # added to every ETag the server gives
        self.gone = set()  # cards listed but not found when fetched
        self.big_answer = 0  # bytes of blanks a PROPFIND gets
        self.fail_put = {}  # card: the text another client writes in place of the next PUT, a 412
        fake = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def answer(self, status, body=b"", headers=()):
                self.send_response(status)
                for name, value in headers:
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def handle_one_request(self):
                try:
                    super().handle_one_request()
                except (ConnectionError, ssl.SSLError):
                    self.close_connection = True

            def take(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                fake.log.append((self.command, self.path, dict(self.headers)))
                return body.decode()

            def do_PROPFIND(self):
                self.take()
                if fake.big_answer:
                    self.send_response(207)
                    self.send_header("Content-Length", str(fake.big_answer))
                    self.end_headers()
                    chunk = b" " * (1 << 20)
                    for _ in range(fake.big_answer // len(chunk)):
                        self.wfile.write(chunk)
                    return
                xml = fake.propfind(self.path, self.headers.get("Depth", "0"))
                if xml is None:
                    return self.answer(404)
                self.answer(207, (MULTI % xml).encode(), [("Content-Type", "application/xml")])

            def do_REPORT(self):
                wanted = re.findall(r"<d:href>([^<]*)</d:href>", self.take())
                self.answer(207, (MULTI % "".join(fake.fetched(h) for h in wanted)).encode(),
                            [("Content-Type", "application/xml")])

            def do_GET(self):
                self.take()
                name = self.path.rsplit("/", 1)[1]
                if name in fake.gone or name not in fake.cards:
                    return self.answer(404)
                self.answer(200, fake.cards[name][0].encode(), [("ETag", fake.etag(name))])

            def do_PUT(self):
                text, name = self.take(), self.path.rsplit("/", 1)[1]
                if name in fake.fail_put:
                    fake.cards[name] = (fake.fail_put.pop(name), fake.cards[name][1] + 1)
                    return self.answer(412)
                if not fake.allowed(name, self.headers):
                    return self.answer(412)
                fake.cards[name] = (text, fake.cards.get(name, ("", 0))[1] + 1)
                self.answer(201, headers=[("ETag", fake.etag(name))])

            def do_DELETE(self):
                self.take()
                name = self.path.rsplit("/", 1)[1]
                if not fake.allowed(name, self.headers):
                    return self.answer(412)
                fake.cards.pop(name, None)
                self.answer(204)

        self.handler = Handler
        super().__init__(None, cert)
        self.root_url = self.url
        self.book_url = self.root_url + "book/"

    def etag(self, name):
        return f'"{name}-{self.cards[name][1]}{self.etag_suffix}"'

    def allowed(self, name, headers):
        if "If-None-Match" in headers:
            return name not in self.cards
        return name in self.cards and headers.get("If-Match") == self.etag(name)

    def card_props(self, name, listed):
        etag = self.etag(name).replace("\r", "&#13;").replace("\n", "&#10;")
        return f"<d:getetag>{etag}</d:getetag>" if self.listed_etags or not listed else "<d:resourcetype/>"

    def propfind(self, path, depth):
        if path == "/":
            return response("/", f"<d:resourcetype><d:collection/></d:resourcetype><d:current-user-principal>"
                                 f"<d:href>{self.principal_href}</d:href></d:current-user-principal>")
        if path == "/principal/":
            return response(path, "<c:addressbook-home-set><d:href>/book/</d:href></c:addressbook-home-set>")
        if path == "/book/":
            xml = response(path, BOOK_TYPE + "<d:displayname>Fake</d:displayname>")
            if depth == "1":
                xml += "".join(response(self.member_href or path + name, self.card_props(name, True))
                               for name in self.cards)
            return xml
        name = path.rsplit("/", 1)[1]
        return response(path, self.card_props(name, False)) if name in self.cards else None

    def fetched(self, href):
        name = href.rsplit("/", 1)[1]
        if name in self.gone or name not in self.cards:
            return response(href, status="HTTP/1.1 404 Not Found")
        return response(href, self.card_props(name, True) + f"<c:address-data>{self.cards[name][0].replace(chr(13), '&#13;')}</c:address-data>")

    def requests(self, method):
        return [(path, headers) for m, path, headers in self.log if m == method]



def card(uid, surname, phone):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{surname}\r\nN:{surname};;;;\r\n"
            f"TEL;TYPE=voice:{phone}\r\nEND:VCARD\r\n")


class Client(BookFiles):
    tool = QUIBRO_BOOK

    def __init__(self, root):
        self.root = os.path.join(root, "client")
        os.mkdir(self.root)
        self.password_file = os.path.join(root, "password")
        with open(self.password_file, "w") as f:
            f.write("segreta\n")

    def run(self, *args, expect_code=0):
        done = subprocess.run(args, cwd=self.root, capture_output=True, text=True, timeout=120)
        if done.returncode != expect_code:
            sys.exit(f"{args}: exit {done.returncode}, expected {expect_code}\n{done.stdout}{done.stderr}")
        return done

    def sync(self, url, book="Amici.pab", expect_code=0, extra=()):
        return self.run(QUIBRO_BOOK, "sync", book, url, "--user", "anna", "--server-password-file",
                        self.password_file, *extra, expect_code=expect_code)

    def change(self, surname, field, value, book="Amici.pab"):
        self.run(COMMIT_CONTACT, book, surname, field, value)

    def contacts(self, book="Amici.pab"):
        out = self.run(QUIBRO_BOOK, "dump", book, "--trash", "show").stdout
        return sorted((c["surname"], c["phone"]) for c in map(json.loads, out.splitlines()[1:]))


def hrefs_elsewhere(client, ca, cert):
    """No href of an answer takes a request, and the password, to another port or down to http."""
    elsewhere = ClosingServer()
    client.new_book("Altrove.pab", ["0:Rossi|Mario|02 1"])
    book = client.book_bytes("Altrove.pab")
    fake = FakeDav()
    principal = FakeDav()
    principal.principal_href = elsewhere.url + "principal/"
    fake.cards["a.vcf"] = (card("a", "Blu", "06 1"), 1)
    fake.member_href = elsewhere.url + "book/a.vcf"
    tls = FakeDav(cert)
    tls.principal_href = "http" + tls.root_url[len("https"):] + "principal/"
    cases = [("a principal on another port", principal.root_url, ()),
             ("a card on another port", fake.book_url, ()),
             ("a principal on plain http from https", tls.root_url, ("--cafile", ca))]
    for what, url, extra in cases:
        err = client.sync(url, "Altrove.pab", expect_code=1, extra=extra).stderr
        expect("Il server indica un indirizzo di un altro server, non seguito" in err, f"{what}: refused, {err!r}")
        expect(client.book_bytes("Altrove.pab") == book, f"{what}: the book is unchanged")
    expect(elsewhere.connections == 0, "no request reached the other port")
    expect(not tls.requests("PROPFIND")[1:], "nor the plain http address")
    for server in (fake, principal, tls, elsewhere):
        server.stop()


def answer_too_big(client):
    fake = FakeDav()
    fake.big_answer = 66 << 20
    client.new_book("Grande.pab", ["0:Rossi|Mario|02 1"])
    err = client.sync(fake.book_url, "Grande.pab", expect_code=1).stderr
    expect("Risposta del server troppo grande" in err, f"an answer too big is refused, {err!r}")
    fake.stop()


def without_etags(client):
    """Cards listed without an ETag are asked for it before a write or a delete."""
    fake = FakeDav()
    client.new_book("Senza.pab", ["0:Verdi|Anna|02 2"])
    client.sync(fake.book_url, "Senza.pab")
    name = next(iter(fake.cards))
    fake.listed_etags = False
    client.change("Verdi", "phone", "02 22", "Senza.pab")
    client.sync(fake.book_url, "Senza.pab")
    puts = fake.requests("PUT")
    expect(len(puts) == 2 and "If-None-Match" not in puts[1][1], "a changed card is not written as a new one")
    expect("02 22" in fake.cards[name][0], "and it is written over the version asked for")
    client.change("Verdi", "group", "7", "Senza.pab")
    client.sync(fake.book_url, "Senza.pab")
    deletes = fake.requests("DELETE")
    expect(len(deletes) == 1 and "If-Match" in deletes[0][1], "a card is deleted only with If-Match")
    expect(not fake.cards, "and it is deleted")
    fake.stop()


def etag_with_a_line_break(client):
    fake = FakeDav()
    client.new_book("Rotto.pab", ["0:Neri|Tom|02 4"])
    client.sync(fake.book_url, "Rotto.pab")
    fake.etag_suffix = "\r\nX-Injected: yes"
    client.change("Neri", "phone", "02 44", "Rotto.pab")
    err = client.sync(fake.book_url, "Rotto.pab", expect_code=3).stderr
    expect("ETag" in err, f"a card whose ETag holds a line break is not written, {err!r}")
    expect(not any("X-Injected" in headers for _, _, headers in fake.log), "and no header is made of it")
    expect(len(fake.requests("PUT")) == 1, "no write goes with it")
    fake.stop()


def gone_before_fetch(client):
    fake = FakeDav()
    fake.cards["via.vcf"] = (card("via", "Bianchi", "02 3"), 1)
    fake.gone.add("via.vcf")
    client.new_book("Via.pab", ["0:Gialli|Ada|09 1"])
    client.sync(fake.book_url, "Via.pab")
    expect([c[0] for c in client.contacts("Via.pab")] == ["Gialli"], "a card gone before its fetch is deleted")
    fake.stop()


def changed_again_in_a_conflict(client):
    """A 412 in a conflict, the card changed again: each copy of it in the book has its line."""
    fake = FakeDav()
    client.new_book("Doppio.pab", ["0:Gialli|Ada|09 1"])
    client.sync(fake.book_url, "Doppio.pab")
    name = next(iter(fake.cards))
    text, version = fake.cards[name]
    fake.cards[name] = (re.sub(r"TEL;TYPE=[^:]*:[^\r]*", "TEL;TYPE=voice:09 9", text), version + 1)
    fake.fail_put[name] = re.sub(r"TEL;TYPE=[^:]*:[^\r]*", "TEL;TYPE=voice:09 8", text)
    client.change("Gialli", "phone", "09 100", "Doppio.pab")
    done = client.sync(fake.book_url, "Doppio.pab", expect_code=3)
    copies = len(client.contacts("Doppio.pab")) - 1
    lines = done.stderr.count("cambiato sia qui sia nel server")
    conflicts = int(re.findall(r"\d+", done.stdout.split("\n")[0])[-1])
    expect(copies == 2 and lines == 2 and conflicts == 2, f"two copies, two lines: {done.stdout}{done.stderr}")
    fake.stop()


def main():
    root = tempfile.mkdtemp(prefix="quibro-server-faults-")
    try:
        client = Client(root)
        ca, certs = make_authority(root)
        hrefs_elsewhere(client, ca, certs["good"])
        answer_too_big(client)
        without_etags(client)
        etag_with_a_line_break(client)
        gone_before_fetch(client)
        changed_again_in_a_conflict(client)
    finally:
        shutil.rmtree(root, ignore_errors=True)


main()
