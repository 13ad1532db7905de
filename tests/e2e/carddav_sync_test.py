#!/usr/bin/env python3
"""A book kept in step with a real CardDAV server (Radicale) through a real vdirsyncer.

carddav_sync_test.py QUIBRO_BOOK COMMIT_CONTACT

Radicale listens on 127.0.0.1 only, on a free port, without authentication, with its storage,
and vdirsyncer's configuration and status, in a temporary directory that goes with the test.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

from dav_servers import HOST, expect, start_server

QUIBRO_BOOK, COMMIT_CONTACT = sys.argv[1], sys.argv[2]


class Server:
    """Radicale on 127.0.0.1 with one address book, test/book/."""

    def __init__(self, root):
        config = os.path.join(root, "radicale.conf")

        def radicale(port):
            with open(config, "w") as f:
                f.write(f"[server]\nhosts = {HOST}:{port}\n[auth]\ntype = none\n"
                        f"[rights]\ntype = authenticated\n"
                        f"[storage]\nfilesystem_folder = {root}/storage\n[logging]\nlevel = warning\n")
            return ["radicale", "--config", config]

        self.process, self.port = start_server(radicale)
        self.base = f"http://{HOST}:{self.port}/test/book/"
        self.request("MKCOL", self.base,
                     b'<?xml version="1.0"?><mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">'
                     b"<set><prop><resourcetype><collection/><C:addressbook/></resourcetype></prop></set></mkcol>",
                     "application/xml")

    def request(self, method, url, body=None, content_type=None):
        req = urllib.request.Request(url, data=body, method=method)
        req.add_header("Authorization", "Basic dGVzdDp4")  # test:x; any password is taken
        if content_type:
            req.add_header("Content-Type", content_type)
        if method == "PROPFIND":
            req.add_header("Depth", "1")
        with urllib.request.urlopen(req, timeout=60) as answer:
            return answer.read().decode()

    def cards(self):
        """{href name: card text} of every card on the server."""
        listing = self.request("PROPFIND", self.base, b'<?xml version="1.0"?><propfind xmlns="DAV:"><prop><getetag/>'
                               b"</prop></propfind>", "application/xml")
        names = [h.rsplit("/", 1)[1] for h in re.findall(r"<(?:\w+:)?href>([^<]+\.vcf)</(?:\w+:)?href>", listing)]
        return {name: self.request("GET", self.base + name) for name in names}

    def put(self, name, text):
        self.request("PUT", self.base + name, text.encode(), "text/vcard")

    def delete(self, name):
        self.request("DELETE", self.base + name)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=60)


class Client:
    """The book, its card folder, and vdirsyncer pairing the folder with the server."""

    def __init__(self, root, server):
        self.root = root
        self.folder = os.path.join(root, "schede")
        self.config = os.path.join(root, "vdirsyncer.conf")
        with open(self.config, "w") as f:
            f.write(f'[general]\nstatus_path = "{root}/status/"\n\n'
                    f'[pair book]\na = "cartella"\nb = "server"\ncollections = null\n\n'
                    f'[storage cartella]\ntype = "filesystem"\npath = "{self.folder}/"\nfileext = ".vcf"\n\n'
                    f'[storage server]\ntype = "carddav"\nurl = "{server.base}"\n'
                    f'username = "test"\npassword = "x"\n')

    def run(self, *args, expect=0, stdin=None):
        done = subprocess.run(args, cwd=self.root, capture_output=True, text=True, timeout=60, input=stdin,
                              env=dict(os.environ, VDIRSYNCER_CONFIG=self.config))
        if done.returncode != expect:
            sys.exit(f"{args}: exit {done.returncode}, expected {expect}\n{done.stdout}{done.stderr}")
        return done

    def book(self, *args, expect=0):
        return self.run(QUIBRO_BOOK, *args, expect=expect)

    def sync(self, expect=0):
        done = self.book("sync", "Amici.pab", "schede", expect=expect)
        return done.stdout.splitlines()[0], done.stderr

    def vdirsyncer(self, *args):
        self.run("vdirsyncer", *args)

    def contacts(self):
        """(record, group, surname, phone, mail) of every contact, trash included."""
        out = self.book("dump", "Amici.pab", "--trash", "show").stdout
        return [(c["record"], c["group"], c["surname"], c["phone"], c["mail"])
                for c in map(json.loads, out.splitlines()[1:])]


def uid(card):
    return re.search(r"^UID:(.*)\r$", card, re.M).group(1)


def card_of(cards, surname):
    found = [name for name, text in cards.items() if f"\nN:{surname};" in text]
    expect(len(found) == 1, f"one card of {surname} on the server")
    return found[0]


def counted(n, one, many):
    return f"{n} {one if n == 1 else many}"


def summary_line(added, updated, trashed, written, deleted, conflicts):
    return ("Sincronizzato: " + counted(added, "aggiunto alla rubrica", "aggiunti alla rubrica") + ", "
            + counted(updated, "aggiornato", "aggiornati") + ", " + counted(trashed, "cestinato", "cestinati") + "; "
            + counted(written, "scheda scritta", "schede scritte") + ", " + counted(deleted, "eliminata", "eliminate")
            + "; " + counted(conflicts, "conflitto", "conflitti"))

OTHER_CLIENT_CARD = ("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro-client-1\r\nFN:Sara Blu\r\nN:Blu;Sara;;;\r\n"
                     "TEL;TYPE=voice:06 5\r\nTEL;TYPE=work:06 55\r\nADR;TYPE=home:;;Via Po 1;Roma;;00100;Italia\r\n"
                     "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ==\r\nBDAY:1980-02-03\r\nEND:VCARD\r\n")


def first_sync(client, server):
    summary, _ = client.sync()
    expect(summary == summary_line(0, 0, 0, 3, 0, 0), "the first sync writes a card per contact out of the trash")
    client.vdirsyncer("discover", "book")
    client.vdirsyncer("sync", "book")
    cards = server.cards()
    expect(sorted(re.search(r"\nN:([^;]*);", c).group(1) for c in cards.values()) == ["Bianchi", "Rossi", "Verdi"],
           "1. the server holds every contact")
    expect(all(name == uid(text) + ".vcf" for name, text in cards.items()), "the server keeps the names UID.vcf")


def card_from_another_client(client, server):
    server.put("altro-client-1.vcf", OTHER_CLIENT_CARD)
    client.vdirsyncer("sync", "book")
    summary, _ = client.sync()
    expect(summary == summary_line(1, 0, 0, 0, 0, 0), "the card of another client is added")
    expect(any(c[2] == "Blu" and c[3] == "06 5" for c in client.contacts()), "2. it is a contact of the book")


def changed_in_the_book(client, server):
    client.run(COMMIT_CONTACT, "Amici.pab", "Blu", "mail", "sara@blu.it")
    summary, _ = client.sync()
    expect(summary == summary_line(0, 0, 0, 1, 0, 0), "a contact changed in the book rewrites its card")
    client.vdirsyncer("sync", "book")
    card = server.cards()["altro-client-1.vcf"]
    expect(uid(card) == "altro-client-1", "3. the card on the server keeps its UID")
    expect("sara@blu.it" in card, "3. and has the new mail")
    for line in ("TEL;TYPE=work:06 55", "ADR;TYPE=home:;;Via Po 1;Roma;;00100;Italia", "PHOTO;ENCODING=b;TYPE=JPEG:",
                 "BDAY:1980-02-03"):
        expect(line in card, f"3. and still holds {line}")


def changed_and_deleted_on_the_server(client, server):
    before = {c[2]: c for c in client.contacts()}
    cards = server.cards()
    verdi = card_of(cards, "Verdi")
    server.put(verdi, cards[verdi].replace("TEL;TYPE=voice:02 2", "TEL;TYPE=voice:02 22"))
    server.delete(card_of(cards, "Bianchi"))
    client.vdirsyncer("sync", "book")
    summary, _ = client.sync()
    expect(summary == summary_line(0, 1, 1, 0, 0, 0), "a card changed and a card deleted on the server")
    after = {c[2]: c for c in client.contacts()}
    expect(after["Verdi"][0] == before["Verdi"][0] and after["Verdi"][3] == "02 22",
           "4. the changed card updates its contact in place")
    expect(after["Bianchi"][1] == 7, "4. the deleted card moves its contact to the trash")
    client.vdirsyncer("sync", "book")


def changed_on_both_sides(client, server):
    cards = server.cards()
    rossi = card_of(cards, "Rossi")
    server.put(rossi, cards[rossi].replace("TEL;TYPE=voice:02 1", "TEL;TYPE=voice:02 111"))
    client.run(COMMIT_CONTACT, "Amici.pab", "Rossi", "phone", "02 100")
    client.vdirsyncer("sync", "book")
    summary, report = client.sync(expect=3)
    expect(summary == summary_line(1, 0, 0, 2, 0, 1), "a change on both sides is one conflict")
    expect(report.count("Rossi Mario: cambiato sia qui sia nella cartella; tenute le due versioni, "
                        "quella della cartella come nuovo contatto") == 1, "5. reported once, in plain words")
    phones = sorted(c[3] for c in client.contacts() if c[2] == "Rossi")
    expect(phones == ["02 100", "02 111"], "5. both versions are in the book")
    copy = next(c for c in client.book("dump", "Amici.pab").stdout.splitlines() if '"02 111"' in c)
    expect(re.search(r'"Conflitto".*"dalla cartella, \d\d/\d\d/\d{4} \d\d:\d\d"', copy),
           "5. the folder's version says where it came from and when")
    client.vdirsyncer("sync", "book")
    phones = sorted(re.search(r"\nTEL;TYPE=voice:([^\r]*)", c).group(1) for c in server.cards().values()
                    if "\nN:Rossi;" in c)
    expect(phones == ["02 100", "02 111"], "5. and on the server, each with its own card")


def emptying_the_trash(client, server):
    before = server.cards()
    client.book("dump", "Amici.pab", "--trash", "empty")
    summary, _ = client.sync()
    expect(summary == summary_line(0, 0, 0, 0, 0, 0), "emptying the trash renumbers contacts and changes nothing")
    client.vdirsyncer("sync", "book")
    expect(server.cards() == before, "6. the server is as it was")


def main():
    root = tempfile.mkdtemp(prefix="quibro-carddav-")
    server = Server(root)
    try:
        client = Client(root, server)
        client.book("create", "Amici")
        with open(os.path.join(root, "amici.txt"), "w", encoding="cp1252", newline="") as f:
            f.write("0:Rossi|Mario|02 1|333 1||mario@rossi.it|||||||||||||\r\n"
                    "1:Verdi|Anna|02 2|||||||||||||||\r\n"
                    "2:Bianchi|Ugo|02 3|||||||||||||||\r\n"
                    "7:Neri|Tom|02 4|||||||||||||||\r\n")
        client.book("import", "Amici.pab", "amici.txt")
        first_sync(client, server)
        card_from_another_client(client, server)
        changed_in_the_book(client, server)
        changed_and_deleted_on_the_server(client, server)
        changed_on_both_sides(client, server)
        emptying_the_trash(client, server)
    finally:
        server.stop()
        shutil.rmtree(root, ignore_errors=True)


main()
