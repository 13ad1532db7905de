#!/usr/bin/env python3
"""The sync with a CardDAV server against vdirsyncer, as whole processes (a bench, not a test).

server_sync_bench.py QUIBRO_BOOK [CONTACTS [ROUNDS]]

Radicale on 127.0.0.1 (a free port, no login, storage in a temporary folder) holds two empty
address books. quibro-book syncs a book of CONTACTS contacts (5,000 by default) with the first;
vdirsyncer carries the same contacts, as a folder of cards, to the second. Each side's first
sync and then its sync with nothing changed are timed, ROUNDS rounds (3 by default), and the
ratios printed. The tool is copied first, so that a build meanwhile does not touch it.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from dav_servers import ADDRESS_BOOK_BODY, HOST, free_port, wait_for_port  # noqa: E402

import urllib.request  # noqa: E402

QUIBRO_BOOK = os.path.abspath(sys.argv[1])
CONTACTS = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3


def timed(args, cwd, env=None):
    start = time.perf_counter()
    done = subprocess.run(args, cwd=cwd, capture_output=True, text=True, env=env)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{args}: exit {done.returncode}\n{done.stdout}{done.stderr}")
    return seconds


def make_book(folder):
    subprocess.run([QUIBRO_BOOK, "create", "Casa"], cwd=folder, check=True, capture_output=True)
    with open(os.path.join(folder, "in.txt"), "w", encoding="cp1252", newline="") as f:
        for i in range(CONTACTS):
            f.write(f"{i % 7}:Cognome{i}|Nome{i}|06 {i}|333 {i}||n{i}@example.org" + "|" * 13 + "\r\n")
    subprocess.run([QUIBRO_BOOK, "import", "Casa.pab", "in.txt"], cwd=folder, check=True, capture_output=True)


def round_of(root, n):
    port = free_port()
    config = os.path.join(root, "radicale.conf")
    with open(config, "w") as f:
        f.write(f"[server]\nhosts = {HOST}:{port}\n[auth]\ntype = none\n[rights]\ntype = authenticated\n"
                f"[storage]\nfilesystem_folder = {root}/storage{n}\n[logging]\nlevel = warning\n")
    server = subprocess.Popen(["radicale", "--config", config])
    try:
        wait_for_port(port, server)
        base = f"http://{HOST}:{port}/bench/"
        for name in ("quibro", "vdir"):
            request = urllib.request.Request(base + name + "/", data=ADDRESS_BOOK_BODY % name.encode(),
                                             method="MKCOL", headers={"Authorization": "Basic YmVuY2g6eA=="})
            urllib.request.urlopen(request, timeout=60).close()
        ours = os.path.join(root, f"ours{n}")
        theirs = os.path.join(root, f"theirs{n}")
        os.makedirs(ours)
        os.makedirs(os.path.join(theirs, "schede"))
        make_book(ours)
        make_book(theirs)
        subprocess.run([QUIBRO_BOOK, "export", "Casa.pab", "schede", "--format", "vcard"], cwd=theirs,
                       check=True, capture_output=True)
        vconfig = os.path.join(theirs, "vdirsyncer.conf")
        with open(vconfig, "w") as f:
            f.write(f'[general]\nstatus_path = "{theirs}/status/"\n\n'
                    f'[pair book]\na = "cartella"\nb = "server"\ncollections = null\n\n'
                    f'[storage cartella]\ntype = "filesystem"\npath = "{theirs}/schede/"\nfileext = ".vcf"\n\n'
                    f'[storage server]\ntype = "carddav"\nurl = "{base}vdir/"\n'
                    f'username = "bench"\npassword = "x"\n')
        env = dict(os.environ, VDIRSYNCER_CONFIG=vconfig)
        subprocess.run(["vdirsyncer", "discover", "book"], cwd=theirs, env=env, check=True, capture_output=True)
        with open(os.path.join(ours, "password"), "w") as f:
            f.write("x\n")  # any password is taken
        sync = [QUIBRO_BOOK, "sync", "Casa.pab", base + "quibro/", "--user", "bench", "--server-password-file", "password"]
        figures = {"ours first": timed(sync, ours), "ours unchanged": timed(sync, ours)}
        vsync = ["vdirsyncer", "sync", "book"]
        figures["vdirsyncer first"] = timed(vsync, theirs, env)
        figures["vdirsyncer unchanged"] = timed(vsync, theirs, env)
        return figures
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(timeout=60)


def main():
    global QUIBRO_BOOK
    root = tempfile.mkdtemp(prefix="quibro-bench-sync-")
    QUIBRO_BOOK = shutil.copy(QUIBRO_BOOK, os.path.join(root, "quibro-book"))
    try:
        rounds = [round_of(root, n) for n in range(ROUNDS)]
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for what in ("first", "unchanged"):
        ours = [r[f"ours {what}"] for r in rounds]
        theirs = [r[f"vdirsyncer {what}"] for r in rounds]
        ratios = [o / t for o, t in zip(ours, theirs)]
        print(f"{what:9} sync of {CONTACTS}: quibro-book {min(ours):.2f}-{max(ours):.2f} s, "
              f"vdirsyncer {min(theirs):.2f}-{max(theirs):.2f} s, ratio {min(ratios):.2f}-{max(ratios):.2f}")


main()
