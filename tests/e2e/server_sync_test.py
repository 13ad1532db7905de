#!/usr/bin/env python3
"""A book synced by quibro-book straight with a real CardDAV server.

server_sync_test.py QUIBRO_BOOK COMMIT_CONTACT radicale|xandikos

radicale: a user and password (htpasswd) over TLS, its certificate signed by an authority this
test makes with openssl and hands over with --cafile. xandikos: plain HTTP with its defaults, found
from its root. Each listens on 127.0.0.1 only, on a free port, with its storage in a temporary
directory that goes with the test; the other client is this test's own HTTP requests.
"""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from dav_servers import HOST, BookFiles, ClosingServer, RedirectingServer, Server, WebServer, expect, free_port

QUIBRO_BOOK, COMMIT_CONTACT, KIND = sys.argv[1], sys.argv[2], sys.argv[3]
USER = "anna"
PASSWORD = "Pw-" + base64.b32encode(os.urandom(10)).decode()  # found nowhere else by chance
outputs = []  # everything the tool printed, searched for the password at the end
held_runs = []  # killed at the end when a failure left one waiting


class Client(BookFiles):
    """A folder of books and quibro-book syncing them with the server."""

    tool = QUIBRO_BOOK

    def __init__(self, root, server):
        self.root = os.path.join(root, "client")
        os.mkdir(self.root)
        self.server = server
        self.password_file = os.path.join(root, "password")
        with open(self.password_file, "w") as f:
            f.write(PASSWORD + "\n")

    def account(self, url=None):
        args = [url or self.server.root_url]
        if KIND == "radicale":
            args += ["--user", USER, "--server-password-file", self.password_file, "--cafile", self.server.ca]
        return args

    def run(self, *args, expect_code=0, env=None):
        done = subprocess.run(args, cwd=self.root, capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, **(env or {})))
        outputs.append(done.stdout + done.stderr)
        if done.returncode != expect_code:
            sys.exit(f"{args}: exit {done.returncode}, expected {expect_code}\n{done.stdout}{done.stderr}")
        return done

    def sync(self, book="Amici.pab", expect_code=0, account=None):
        done = self.run(QUIBRO_BOOK, "sync", book, *(account or self.account()), expect_code=expect_code)
        return counts(done.stdout), done.stderr

    def contacts(self, book="Amici.pab"):
        """(surname, phone, group) of every contact, trash included, sorted."""
        out = self.run(QUIBRO_BOOK, "dump", book, "--trash", "show").stdout
        return sorted((c["surname"], c["phone"], c["group"]) for c in map(json.loads, out.splitlines()[1:]))


def counts(summary):
    """added, updated, trashed, written, deleted, conflicts of a summary line (the first line; the
    reasons counted follow it)."""
    return tuple(int(n) for n in re.findall(r"\d+", summary.split("\n")[0]))


def with_phone(card, phone):
    """The card with its first telephone number replaced."""
    return re.sub(r"(\nTEL[^:\r\n]*:)[^\r\n]*", lambda m: m.group(1) + phone, card, count=1)


def surname_of(card):
    return re.search(r"\nN:([^;]*);", card).group(1)


def phones_on_server(server):
    return sorted((surname_of(c), re.search(r"\nTEL[^:]*:([^\r\n]*)", c).group(1)) for c in server.cards().values()
                  if "\nTEL" in c)


def card_named(server, surname):
    found = [(name, text) for name, text in server.cards().items() if surname_of(text) == surname]
    expect(len(found) == 1, f"one card of {surname} on the server")
    return found[0]


def in_step(client, server, what):
    """The next sync changes nothing, and each contact out of the trash has one card."""
    got, report = client.sync()
    expect(got == (0, 0, 0, 0, 0, 0) and report == "", f"{what}: the next sync finds both sides in step")
    live = sorted(c[0] for c in client.contacts() if c[2] != 7)
    expect(live == sorted(surname_of(c) for c in server.cards().values()),
           f"{what}: each contact once in the book and once on the server")
    expect(not os.path.exists(os.path.join(client.root, "Amici.pab.sync.journal")), f"{what}: no journal left")


def first_sync(client, server):
    got, _ = client.sync()
    expect(got == (0, 0, 0, 3, 0, 0), "the first sync writes a card per contact out of the trash")
    expect(sorted(surname_of(c) for c in server.cards().values()) == ["Bianchi", "Rossi", "Verdi"],
           "the server holds every contact")
    with open(os.path.join(client.root, "Amici.pab.sync")) as f:
        state = f.read()
    expect(f"folder\t{server.book_url}\n" in state, "the address book found is kept in the state")


def unchanged_sync(client, server):
    client.sync()  # takes the token that follows its own writes
    before = server.etags()
    state = os.path.join(client.root, "Amici.pab.sync")
    stamp = os.stat(state).st_mtime_ns
    asked = server.requests_logged()
    got, _ = client.sync()
    expect(got == (0, 0, 0, 0, 0, 0), "a sync with nothing changed does nothing")
    if asked is not None:
        expect(server.requests_logged() == asked + 1, "and asks the server one request, its changes since the token")
    expect(server.etags() == before, "the server's cards are as they were")
    expect(os.stat(state).st_mtime_ns == stamp, "the state is not written again")


def another_clients_changes(client, server):
    verdi, text = card_named(server, "Verdi")
    server.put(verdi, with_phone(text, "02 22"))
    server.delete(card_named(server, "Bianchi")[0])
    server.put("altro-1.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro-1\r\nFN:Sara Blu\r\nN:Blu;Sara;;;\r\n"
                              "TEL;TYPE=voice:06 5\r\nEND:VCARD\r\n")
    got, _ = client.sync()
    expect(got == (1, 1, 1, 0, 0, 0), "another client's new, changed and deleted cards come into the book")
    contacts = client.contacts()
    expect(("Verdi", "02 22", 1) in contacts and ("Blu", "06 5", 0) in contacts, "the changed and the new card")
    expect(("Bianchi", "02 3", 7) in contacts, "the deleted card's contact is in the trash")


def token_lost(client, server):
    """A token the server no longer knows: every ETag is asked for, and nothing is missed."""
    verdi, text = card_named(server, "Verdi")
    server.put(verdi, with_phone(text, "02 23"))
    state = os.path.join(client.root, "Amici.pab.sync")
    with open(state) as f:
        lines = f.read().split("\n")
    lines = [line if not line.startswith("token\t") else "token\thttp://example.invalid/token/1" for line in lines]
    with open(state, "w") as f:
        f.write("\n".join(lines))
    got, _ = client.sync()
    expect(got == (0, 1, 0, 0, 0, 0), "with its token unknown the sync compares ETags and finds the change")


def changed_on_both_sides(client, server):
    rossi, text = card_named(server, "Rossi")
    server.put(rossi, with_phone(text, "02 111"))
    client.run(COMMIT_CONTACT, "Amici.pab", "Rossi", "phone", "02 100")
    got, report = client.sync(expect_code=3)
    expect(got == (1, 0, 0, 2, 0, 1) and report.count("cambiato sia qui sia nel server") == 1,
           "a change on both sides is one conflict")
    expect(sorted(c[1] for c in client.contacts() if c[0] == "Rossi") == ["02 100", "02 111"],
           "both versions are in the book")
    expect(sorted(p for s, p in phones_on_server(server) if s == "Rossi") == ["02 100", "02 111"],
           "and on the server, each with its own card")


class Held:
    """quibro-book sync stopped before each card it writes, until the test lets it go on."""

    def __init__(self, client, point="sync-card-write"):
        self.fifo = os.path.join(client.root, "hold")
        os.mkfifo(self.fifo)
        env = dict(os.environ, QUIBRO_TEST_HOLD=f"{point}={self.fifo}")
        self.process = subprocess.Popen([QUIBRO_BOOK, "sync", "Amici.pab", *client.account()],
                                        cwd=client.root, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True)
        held_runs.append(self.process)

    def reached(self):
        """Waits for the next hold; False when the sync ended first."""
        while self.process.poll() is None:
            try:
                fd = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:  # no reader yet
                time.sleep(0.01)
                continue
            self.writer = fd
            return True
        return False

    def go_on(self):
        # The writer's close is the hold's end: the tool's read comes back empty. A writer opened
        # again before the tool closed its end of that hold only holds it at the next point, where
        # its read waits for that writer to close: the tool is never left waiting for a byte, as it
        # was when the test waited for the tool to close first and missed the moment.
        os.close(self.writer)

    def finish(self):
        while self.reached():
            self.go_on()
        out, err = self.process.communicate(timeout=120)
        outputs.append(out + err)
        os.unlink(self.fifo)
        return self.process.returncode, out, err

    def kill(self):
        self.process.kill()
        out, err = self.process.communicate(timeout=120)
        outputs.append(out + err)
        os.close(self.writer)
        os.unlink(self.fifo)


def changed_between_look_and_write(client, server):
    """The card changes on the server after the sync looked at it: the write is refused (412), the
    card read again, and the change on both sides handled as such; nothing of the server's is lost."""
    verdi, text = card_named(server, "Verdi")
    client.run(COMMIT_CONTACT, "Amici.pab", "Verdi", "phone", "02 200")
    held = Held(client)
    expect(held.reached(), "the sync stops before writing the card")
    server.put(verdi, with_phone(text, "02 300"))
    held.go_on()
    code, out, err = held.finish()
    expect(code == 3 and counts(out)[5] == 1 and err.count("cambiato sia qui sia nel server") == 1,
           "the card changed meanwhile is found so and reported as one conflict")
    expect(sorted(p for s, p in phones_on_server(server) if s == "Verdi") == ["02 200", "02 300"],
           "the server's version is kept beside the book's")
    in_step(client, server, "after a 412")


def changes_on_both_sides(client, server, n):
    """A card changed and one added on the server; two contacts changed and one added in the book."""
    blu, text = card_named(server, "Blu")
    server.put(blu, with_phone(text, f"06 5{n}"))
    server.put(f"altro-k{n}.vcf", f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:altro-k{n}\r\nFN:K{n}\r\n"
                                  f"N:Kappa{n};;;;\r\nTEL:07 {n}\r\nEND:VCARD\r\n")
    client.run(COMMIT_CONTACT, "Amici.pab", "Verdi", "phone", f"02 4{n}")
    client.run(COMMIT_CONTACT, "Amici.pab", "Rossi", "phone", f"02 5{n}")
    with open(os.path.join(client.root, "more.txt"), "w", encoding="cp1252", newline="") as f:
        f.write(f"0:Nuovo{n}|Leo|08 {n}" + "|" * 17 + "\r\n")
    client.run(QUIBRO_BOOK, "import", "Amici.pab", "more.txt")


def killed_at(client, server, point):
    """A sync killed before its point-th card write (point 0: once every card is written, before
    the state is saved), then run again."""
    changes_on_both_sides(client, server, point)
    held = Held(client, "sync-state-save" if point == 0 else "sync-card-write")
    for _ in range(point - 1):
        expect(held.reached(), "the sync reaches its next card write")
        held.go_on()
    expect(held.reached(), f"the sync is held at point {point}")
    held.kill()
    got, report = client.sync()
    expect(got[5] == 0 and "conflitto" not in report and "cambiato sia qui" not in report,
           f"killed at point {point}: the next sync finds no conflict")
    in_step(client, server, f"killed at point {point}")


def errors(client, server):
    book = client.book_bytes()
    state = os.path.join(client.root, "Amici.pab.sync")
    with open(state, "rb") as f:
        state_bytes = f.read()
    closed = free_port()
    cases = [("an unreachable server", [f"http://{HOST}:{closed}/"], "Server non raggiungibile"),
             ("an address holding a password", [f"http://{USER}:{PASSWORD}@{HOST}:{closed}/"],
              "Indirizzo non valido: l'utente e la password non vanno nell'indirizzo")]
    plain = WebServer(client.root)
    closing = ClosingServer()
    # Never followed, so never asked: no traffic leaves 127.0.0.1.
    redirecting = RedirectingServer(client.root, "http://altro.example/dav/")
    cases += [("a redirect to another host", [redirecting.url], "Il server rimanda a un altro indirizzo, non seguito"),
              ("a web server that is not CardDAV", [plain.url], "non è una rubrica CardDAV"),
              ("a connection cut", [closing.url], "Connessione al server interrotta")]
    if KIND == "radicale":
        wrong = os.path.join(client.root, "wrong")
        with open(wrong, "w") as f:
            f.write("sbagliata\n")
        other_host = WebServer(client.root, server.certs["otherhost"])
        cases += [
            ("a wrong password", [server.root_url, "--user", USER, "--server-password-file", wrong,
                                  "--cafile", server.ca], "Accesso al server negato: controllare utente e password"),
            ("a certificate of an authority not trusted", [server.root_url, "--user", USER,
                                                           "--server-password-file", client.password_file],
             "Certificato del server non valido"),
            ("a certificate of another host", [other_host.url, "--cafile", server.ca], "Certificato del server non valido"),
        ]
    for what, account, message in cases:
        _, err = client.sync(expect_code=1, account=account)
        expect(message in err and err.count("\n") == 1, f"{what}: one line, {err.strip()!r}")
        expect(client.book_bytes() == book, f"{what}: the book is unchanged")
        with open(state, "rb") as f:
            expect(f.read() == state_bytes, f"{what}: the sync state is unchanged")
    plain.stop()
    closing.stop()
    redirecting.stop()


def discovery(client, server):
    """Several address books: listed, and one named by its address is synced."""
    other = server.book_url.rstrip("/").rsplit("/", 1)[0] + "/lavoro/"
    server.make_address_book(other, "Lavoro")
    client.new_book("Nuova.pab", ["0:Gialli|Ada|09 1"])
    _, err = client.sync("Nuova.pab", expect_code=1)
    expect(server.book_url in err and other in err and "Lavoro" in err, "several address books are listed")
    expect(not os.path.exists(os.path.join(client.root, "Nuova.pab.sync")), "and nothing is synced")
    got, _ = client.sync("Nuova.pab", account=client.account(other))
    expect(got == (0, 0, 0, 1, 0, 0), "the address book named by its address is synced")


def password_never_written(client, root):
    for folder, _, files in os.walk(client.root):
        for name in files:
            path = os.path.join(folder, name)
            if path == client.password_file or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                expect(PASSWORD.encode() not in f.read(), f"the server password is not in {name}")
    expect(not any(PASSWORD in out for out in outputs), "the server password is in no output")


def main():
    root = tempfile.mkdtemp(prefix="quibro-server-sync-")
    server = Server(root, KIND, USER, PASSWORD)
    try:
        client = Client(root, server)
        if KIND == "radicale":
            client.new_book("Vuota.pab", ["0:Vuoto|Va|01"])
            _, err = client.sync("Vuota.pab", expect_code=1)
            expect("Nessuna rubrica sul server" in err, "an account without address books is told")
            server.make_address_book(server.book_url, "Rubrica")
        client.new_book("Amici.pab", ["0:Rossi|Mario|02 1", "1:Verdi|Anna|02 2", "2:Bianchi|Ugo|02 3",
                                      "7:Neri|Tom|02 4"])
        first_sync(client, server)
        unchanged_sync(client, server)
        another_clients_changes(client, server)
        token_lost(client, server)
        changed_on_both_sides(client, server)
        changed_between_look_and_write(client, server)
        for point in (1, 2, 3, 0):
            killed_at(client, server, point)
        errors(client, server)
        discovery(client, server)
        password_never_written(client, root)
    finally:
        for process in held_runs:
            if process.poll() is None:
                process.kill()
        server.stop()
        shutil.rmtree(root, ignore_errors=True)


main()
