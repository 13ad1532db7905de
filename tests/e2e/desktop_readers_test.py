"""Our vCard exports read by the desktops' own address book libraries and by a program that
drops the X- properties it does not know.

Usage: desktop_readers_test.py QUIBRO_BOOK KCONTACTS_PROBE

GNOME's Evolution Data Server library (EBookContacts, through python3-gi) and KDE's KContacts
(through kcontacts_probe, a Qt 5 program of its own) read a 4.0 and a 3.0 export: names, every
number, mails, organisation, birthday as a date, web site and note. python3-vobject rewrites
the cards without our X- properties, and the book that imports them holds the same contacts.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import gi

gi.require_version("EBookContacts", "1.2")
from gi.repository import EBookContacts  # noqa: E402
import vobject  # noqa: E402

QUIBRO_BOOK = sys.argv[1] if len(sys.argv) > 1 else "quibro-book"
PROBE = sys.argv[2] if len(sys.argv) > 2 else "kcontacts_probe"
DEADLINE = 30  # seconds any program gets

GROUPS = "#:" + "".join(f"{name:<12}#" for name in
                        ("Amici", "Lavoro", "Gruppo 2", "Gruppo 3", "Gruppo 4", "Gruppo 5", "Gruppo 6"))
EXCHANGE = "\r\n".join([
    GROUPS,
    # The form's extra fields, the Note field beside a note of another caption.
    "0:Rossi|Mario|06 1234|3471234567|06 9999|mario@rossi.it|Telefono 2|Telefono 3|Fax 2|Cellulare 2|"
    "Mail2|Note|06 2|06 3||335 2|m2@rossi.it|Allergico alla penicillina|",
    # Company, birthday the Italian way, web site, a note of its own caption and the Note field.
    "1:Bianchi|Chiara|+39 02 555||||Azienda|Compleanno|Sito|Portinaio|Cellulare 2|Note|"
    "Bianchi & C.|21/03/1985|https://bianchi.example.org/|Sig. Verdi|348 1|Chiamare di sera|",
    # A group never named, a birthday that is no date.
    "3:Verdi|Luca||||luca@verdi.it|Compleanno|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|maggio||||||",
    # Notes whose texts hold ": " of their own.
    "1:Neri|Anna|||||Portinaio|Telefono 3|Fax 2|Cellulare 2|Mail2|Note|Sig. Verdi: interno 3|||||"
    "Allergico: penicillina|",
]) + "\r\n"

EXPECTED = {
    "Rossi": {"given": "Mario", "tels": {"06 1234", "3471234567", "06 9999", "06 2", "06 3", "335 2"},
              "mails": ["mario@rossi.it", "m2@rossi.it"], "org": "", "bday": None, "url": "",
              "note": "Allergico alla penicillina"},
    "Bianchi": {"given": "Chiara", "tels": {"+39 02 555", "348 1"}, "mails": [], "org": "Bianchi & C.",
                "bday": (1985, 3, 21), "url": "https://bianchi.example.org/",
                "note": "Chiamare di sera\nPortinaio: Sig. Verdi"},
    "Verdi": {"given": "Luca", "tels": set(), "mails": ["luca@verdi.it"], "org": "", "bday": None, "url": "",
              "note": ""},
    "Neri": {"given": "Anna", "tels": set(), "mails": [], "org": "", "bday": None, "url": "",
             "note": "Allergico: penicillina\nPortinaio: Sig. Verdi: interno 3"},
}


def run(*args, code=0):
    done = subprocess.run(list(args), capture_output=True, text=True, timeout=DEADLINE)
    if done.returncode != code:
        raise AssertionError(f"{' '.join(args)}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def tool(*args, code=0):
    return run(QUIBRO_BOOK, *args, code=code)


def dump(book):
    return [json.loads(line) for line in tool("dump", book, "--trash", "show").splitlines()][1:]


def without_record(contacts):
    return [{k: v for k, v in c.items() if k != "record"} for c in contacts]


def cards_of(text):
    """Each card of text on its own, as a program given one card at a time reads it."""
    return [part + "END:VCARD\r\n" for part in text.split("END:VCARD\r\n") if part.strip()]


def eds_contact(card):
    c = EBookContacts.Contact.new_from_vcard(card)
    date = c.get_property("birth-date")
    return {
        "family": c.get_property("name").family, "given": c.get_property("name").given,
        "tels": {a.get_value() for a in c.get_attributes(EBookContacts.ContactField.TEL)},
        "mails": [a.get_value() for a in c.get_attributes(EBookContacts.ContactField.EMAIL)],
        # A birthday that is no date comes as the date 0-0-0.
        "org": c.get_property("org") or "", "bday": (date.year, date.month, date.day) if date and date.year else None,
        "url": c.get_property("homepage-url") or "", "note": c.get_property("note") or "",
    }


def kcontacts_contacts(path):
    contacts = []
    for block in run(PROBE, path).split("\n\n"):
        if not block.strip():
            continue
        fields = {"tel": set(), "email": []}
        for line in block.splitlines():
            key, _, value = line.partition("\t")
            value = value.replace("\\n", "\n")
            if key == "tel":
                fields["tel"].add(value)
            elif key == "email":
                fields["email"].append(value)
            else:
                fields[key] = value
        bday = tuple(int(p) for p in fields["bday"].split("-")) if fields["bday"] else None
        contacts.append({"family": fields["family"], "given": fields["given"], "tels": fields["tel"],
                         "mails": fields["email"], "org": fields["org"], "bday": bday, "url": fields["url"],
                         "note": fields["note"]})
    return contacts


class DesktopReaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        os.chdir(cls.dir.name)
        tool("create", "Casa")
        with open("casa.txt", "w", encoding="cp1252", newline="") as f:
            f.write(EXCHANGE)
        tool("import", "Casa.pab", "casa.txt")
        cls.contacts = dump("Casa.pab")
        cls.exports = {}
        for fmt in ("vcard", "vcard3"):
            tool("export", "Casa.pab", f"{fmt}.vcf", "--format", fmt)
            with open(f"{fmt}.vcf", encoding="utf-8", newline="") as f:
                cls.exports[fmt] = f.read()

    @classmethod
    def tearDownClass(cls):
        os.chdir("/")
        cls.dir.cleanup()

    def check(self, seen):
        self.assertEqual(sorted(c["family"] for c in seen), sorted(EXPECTED))
        for contact in seen:
            with self.subTest(contact["family"]):
                want = EXPECTED[contact["family"]]
                for field in ("given", "tels", "mails", "org", "bday", "url", "note"):
                    self.assertEqual(contact[field], want[field], field)

    def test_gnome_reads_every_field(self):
        for fmt, text in self.exports.items():
            with self.subTest(fmt):
                self.check([eds_contact(card) for card in cards_of(text)])

    def test_kde_reads_every_field(self):
        for fmt in self.exports:
            with self.subTest(fmt):
                self.check(kcontacts_contacts(f"{fmt}.vcf"))

    def test_a_program_that_drops_our_properties_gives_the_contacts_back(self):
        for fmt, text in self.exports.items():
            with self.subTest(fmt):
                rewritten = []
                for card in vobject.readComponents(text):
                    for name in [n for n in card.contents if n.lower().startswith("x-")]:
                        del card.contents[name]
                    rewritten.append(card.serialize())
                with open("riscritte.vcf", "w", encoding="utf-8", newline="") as f:
                    f.write("".join(rewritten))
                self.assertNotIn("X-QUIBRO-CAPTION:", "".join(rewritten))
                if os.path.exists("Nuova.pab"):
                    os.remove("Nuova.pab")
                tool("create", "Nuova")
                # Group names travel with the book, not with the cards.
                with open("gruppi.txt", "w", encoding="cp1252", newline="") as f:
                    f.write(GROUPS + "\r\n")
                tool("import", "Nuova.pab", "gruppi.txt")
                tool("import", "Nuova.pab", "riscritte.vcf")
                # Only X-QUIBRO-GROUP tells a group never named, which has no category.
                expected = [dict(c, group=0) if c["surname"] == "Verdi" else c for c in self.contacts]
                self.assertEqual(without_record(dump("Nuova.pab")), without_record(expected))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
