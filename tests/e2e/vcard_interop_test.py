"""Programs written by others read the cards quibro-book writes, and quibro-book reads theirs.

Usage: vcard_interop_test.py QUIBRO_BOOK FIXTURE_EXCHANGE_FILE

python3-vobject parses every exported card; khard lists a vdir we export; Radicale, started here on
127.0.0.1 with a free port and a temporary storage, accepts every card with a PUT and returns it;
cards that vobject serialises and that "khard new" creates are imported back.
"""

import base64
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import vobject

QUIBRO_BOOK = sys.argv[1] if len(sys.argv) > 1 else "quibro-book"
FIXTURE = sys.argv[2] if len(sys.argv) > 2 else "interop.txt"
DEADLINE = 30  # seconds any peer gets to answer


def tool(*args, code=0):
    done = subprocess.run([QUIBRO_BOOK, *args], capture_output=True, text=True, timeout=DEADLINE)
    if done.returncode != code:
        raise AssertionError(f"quibro-book {' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done


def dump(book):
    lines = [json.loads(l) for l in tool("dump", book, "--trash", "show").stdout.splitlines()]
    return lines[0], lines[1:]


def uid_of(book, record):
    return "quibro-" + book.encode("cp1252").hex() + "-" + str(record)


def fresh_book(name):
    if os.path.exists(name + ".pab"):
        os.remove(name + ".pab")
    tool("create", name)
    return name + ".pab"


class Interop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        os.chdir(cls.dir.name)
        cls.book = fresh_book("Amici")
        tool("import", cls.book, FIXTURE)
        cls.header, cls.contacts = dump(cls.book)
        cls.assertTrue(cls, len(cls.contacts) >= 5)

    @classmethod
    def tearDownClass(cls):
        os.chdir("/")
        cls.dir.cleanup()

    def export(self, out, fmt="vcard"):
        tool("export", self.book, out, "--format", fmt, "--trash", "show")

    def expected_categories(self, contact):
        if contact["group"] >= 7:
            return ["Cestino"]
        name = self.header["groups"][contact["group"]].strip()
        # A group never named goes out without its default name.
        return [] if name == f"Gruppo {contact['group']}" else [name]

    def check_card(self, card, contact):
        self.assertEqual(card.uid.value, uid_of(self.book, contact["record"]))
        self.assertEqual(card.n.value.family, contact["surname"])
        self.assertEqual(card.n.value.given, contact["name"])
        self.assertEqual(card.fn.value, f"{contact['name']} {contact['surname']}".strip())
        tels = {}
        for tel in card.contents.get("tel", []):
            if "X-QUIBRO-SLOT" not in tel.params:
                self.assertFalse(tel.group)
                kind = tel.params["TYPE"][0].lower()
                tels[kind] = tel.value
        wanted = {k: contact[f] for k, f in (("voice", "phone"), ("cell", "mobile"), ("fax", "fax")) if contact[f]}
        self.assertEqual(tels, wanted)
        mails = [m.value for m in card.contents.get("email", []) if "X-QUIBRO-SLOT" not in m.params]
        self.assertEqual(mails, [contact["mail"]] if contact["mail"] else [])
        self.assertEqual([c for p in card.contents.get("categories", []) for c in p.value],
                         self.expected_categories(contact))
        standard = ("tel", "email", "org", "bday", "url", "adr", "note")
        self.assertEqual([p.name for p in card.getChildren() if p.group and p.name.lower() in standard], [])
        self.assertLessEqual(len(card.contents.get("note", [])), 1)

    def test_vobject_parses_every_card_we_write(self):
        for fmt, version in (("vcard", "4.0"), ("vcard3", "3.0")):
            with self.subTest(fmt):
                self.export("tutti.vcf", fmt)
                with open("tutti.vcf", encoding="utf-8", newline="") as f:
                    text = f.read()
                self.assertNotIn("\n", text.replace("\r\n", ""))
                cards = list(vobject.readComponents(text, validate=True))
                self.assertEqual(len(cards), len(self.contacts))
                for card, contact in zip(cards, self.contacts):
                    self.assertEqual(card.version.value, version)
                    self.check_card(card, contact)

    def test_khard_lists_a_vdir_we_export(self):
        os.makedirs("vdir", exist_ok=True)
        self.export("vdir")
        config = khard_config("vdir")
        listed = khard(config, "list", "--parsable").splitlines()
        self.assertEqual(len(listed), len(self.contacts))
        uids = {line.split("\t")[0] for line in listed}
        self.assertEqual(uids, {uid_of(self.book, c["record"]) for c in self.contacts})
        names = khard(config, "list", "--parsable", "--display", "formatted_name").splitlines()
        phones = khard(config, "phone", "--parsable")
        mails = khard(config, "email", "--parsable")
        for contact in self.contacts:
            full = f"{contact['name']} {contact['surname']}".strip()
            self.assertTrue(any(full in line for line in names), full)
            for field in ("phone", "mobile", "fax"):
                if contact[field]:
                    self.assertIn(contact[field] + "\t", phones)
            if contact["mail"]:
                self.assertIn(contact["mail"] + "\t", mails)

    def test_radicale_accepts_every_card_and_returns_it(self):
        os.makedirs("server_vdir", exist_ok=True)
        self.export("server_vdir")
        with Radicale() as server:
            server.request("MKCOL", "/quibro/rubrica/", MKCOL_ADDRESSBOOK, 201)
            returned = []
            for name in sorted(os.listdir("server_vdir")):
                with open(os.path.join("server_vdir", name), "rb") as f:
                    card = f.read()
                server.request("PUT", f"/quibro/rubrica/{name}", card, 201, {"Content-Type": "text/vcard"})
                back = server.request("GET", f"/quibro/rubrica/{name}", None, 200)
                returned.append(back.decode("utf-8"))
        for text in returned:
            card = vobject.readOne(text)
            contact = next(c for c in self.contacts if uid_of(self.book, c["record"]) == card.uid.value)
            self.check_card(card, contact)
        with open("dal_server.vcf", "w", encoding="utf-8", newline="") as f:
            f.write("".join(returned))
        copy = fresh_book("Copia")
        self.copy_groups(copy)
        tool("import", copy, "dal_server.vcf")
        _, back = dump(copy)
        key = lambda c: (c["surname"], c["name"])
        self.assertEqual(sorted(strip(back), key=key), sorted(strip(self.contacts), key=key))

    def copy_groups(self, book):
        line = "#:" + "".join(g[:12].ljust(12) + "#" for g in self.header["groups"][:7])
        with open("gruppi.txt", "wb") as f:
            f.write((line + "\r\n").encode("cp1252"))
        tool("import", book, "gruppi.txt")

    def test_we_read_cards_vobject_serialises(self):
        card = vobject.vCard()
        card.add("n").value = vobject.vcard.Name(family="Nicolò", given="Zoë")
        card.add("fn").value = "Zoë Nicolò"
        for number, kind in (("06 111", "HOME"), ("333 222", "CELL"), ("06 333", "FAX")):
            tel = card.add("tel")
            tel.value = number
            tel.type_param = kind
        card.add("email").value = "zoe@example.org"
        card.add("email").value = "zoe2@example.org"
        card.add("categories").value = ["Calcio, bar"]
        card.add("note").value = "una nota; con segni, e righe\nnuove"
        card.add("adr").value = vobject.vcard.Address(street="Via Po 1", city="Torino", code="10100")
        card.add("photo").value = base64.b64encode(b"\xff\xd8\xff" * 40).decode()
        with open("vobject.vcf", "w", encoding="utf-8", newline="") as f:
            f.write(card.serialize())
        book = fresh_book("DaVobject")
        self.copy_groups(book)
        done = tool("import", book, "vobject.vcf", code=3)
        self.assertEqual(done.stderr, 'riga 10 (Nicolò Zoë): "PHOTO": proprietà che la rubrica non tiene, '
                                      'lasciata fuori\n')
        _, (got,) = dump(book)
        self.assertEqual((got["surname"], got["name"], got["phone"], got["mobile"], got["fax"], got["mail"]),
                         ("Nicolò", "Zoë", "06 111", "333 222", "06 333", "zoe@example.org"))
        self.assertEqual(got["group"], 3)
        self.assertIn("zoe2@example.org", got["values"])
        self.assertIn("Via Po 1, Torino, 10100", got["values"])
        self.assertIn("una nota; con segni, e righe nuove", got["values"])

    def test_we_read_a_card_khard_creates(self):
        os.makedirs("khard_vdir", exist_ok=True)
        config = khard_config("khard_vdir")
        template = ("First name : Luca\nLast name : Bàrbaro\n"
                    "Phone :\n    home : 011 555\n    cell : 349 123\n"
                    "Email :\n    work : luca@example.org\nCategories : Lavoro\n")
        with open("nuovo.yaml", "w", encoding="utf-8") as f:
            f.write(template)
        khard(config, "new", "--input-file", "nuovo.yaml")
        made = os.listdir("khard_vdir")
        self.assertEqual(len(made), 1)
        book = fresh_book("DaKhard")
        self.copy_groups(book)
        tool("import", book, "khard_vdir")
        _, (got,) = dump(book)
        self.assertEqual((got["surname"], got["name"], got["phone"], got["mobile"], got["mail"], got["group"]),
                         ("Bàrbaro", "Luca", "011 555", "349 123", "luca@example.org", 1))


def strip(contacts):
    return [{k: v for k, v in c.items() if k != "record"} for c in contacts]


def khard_config(vdir):
    path = os.path.abspath(f"khard-{os.path.basename(vdir)}.conf")
    with open(path, "w") as f:
        f.write(f"[addressbooks]\n[[rubrica]]\npath = {os.path.abspath(vdir)}\n"
                "[general]\neditor = /bin/false\nmerge_editor = /bin/false\n")
    return path


def khard(config, *args):
    done = subprocess.run(["khard", "-c", config, *args], capture_output=True, text=True, timeout=DEADLINE,
                          stdin=subprocess.DEVNULL, env={**os.environ, "XDG_CONFIG_HOME": os.getcwd()})
    if done.returncode != 0:
        raise AssertionError(f"khard {' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


MKCOL_ADDRESSBOOK = b"""<?xml version="1.0" encoding="utf-8"?>
<mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav">
  <set><prop><resourcetype><collection/><CR:addressbook/></resourcetype></prop></set>
</mkcol>"""


class Radicale:
    """A Radicale server on 127.0.0.1 and a free port, with its storage in a temporary folder."""

    def __enter__(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.storage = tempfile.TemporaryDirectory()
        self.log = open(os.path.join(self.storage.name, "log"), "w+")
        self.process = subprocess.Popen(
            ["radicale", "--config", "", f"--server-hosts=127.0.0.1:{self.port}", "--auth-type=none",
             f"--storage-filesystem-folder={self.storage.name}/collections"],
            stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        for _ in range(600):  # a minute: only a guard against a peer that never starts
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return self
            except OSError:
                if self.process.poll() is not None:
                    break
                time.sleep(0.1)
        self.__exit__()
        raise AssertionError("Radicale did not start")

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.seek(0)
        self.output = self.log.read()
        self.log.close()
        self.storage.cleanup()

    def request(self, method, path, body, status, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=DEADLINE)
        auth = base64.b64encode(b"quibro:quibro").decode()
        connection.request(method, path, body, {"Authorization": f"Basic {auth}", **(headers or {})})
        response = connection.getresponse()
        data = response.read()
        connection.close()
        if response.status != status:
            raise AssertionError(f"{method} {path}: {response.status} {data[:500]!r}")
        return data


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
