#!/usr/bin/env python3
"""Makes seed inputs for fuzz_game_turn from real games: the program is run
as a door on a pseudo-terminal, a newcomer joins and plays, and the saved
GAMEDAT.MAP followed by a player byte and some keys becomes a seed.

  fuzz/make_game_corpus.py [build/tharnwold]
"""
import os, pty, select, shutil, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tharnwold")
out = os.path.join(ROOT, "fuzz", "corpus", "fuzz_game_turn")

def read_for(fd, seconds):
    data, end = b"", time.monotonic() + seconds
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    return data

def play(name, keys):
    d = tempfile.mkdtemp(prefix="tharnwold-corpus-")
    with open(os.path.join(d, "door.cfg"), "w") as f:
        f.write("GAP\n%s\n\n\n0\n" % d)
    with open(os.path.join(d, "DOOR.SYS"), "w") as f:
        f.write("COM1:\n38400\n8\n1\n38400\nY\nY\nY\nY\n%s\nX\n1\n2\n\n10\n3\n1/1/26\n3600\n60\nGR\n" % name)
    master, slave = pty.openpty()
    p = subprocess.Popen([program, "door.cfg", "--stdio"], cwd=d, stdin=slave, stdout=slave,
                         stderr=subprocess.DEVNULL)
    os.close(slave)
    read_for(master, 3.0)
    os.write(master, b"\x1b[12;1R")
    read_for(master, 1.5)
    for key in keys:
        os.write(master, key)
        read_for(master, 0.3)
    p.wait(timeout=20)
    os.close(master)
    image = open(os.path.join(d, "GAMEDAT.MAP"), "rb").read()
    shutil.rmtree(d)
    return image

if __name__ == "__main__":
    # A newcomer joins (slot 10), skips the Settlers and ends the turn.
    joined = play("Corpus Caller", [b"G", b"S", b" ", b"L"])
    with open(os.path.join(out, "newcomer_moves"), "wb") as f:
        f.write(joined + bytes([9]) + b"8B" + b"S" * 4 + b"C Y" + b"S" * 8 + b" ")
    with open(os.path.join(out, "newcomer_rip"), "wb") as f:
        f.write(joined + bytes([0x89]) + b"62F" + b"BS" + b"SYU" + b"I" + b" ")
    with open(os.path.join(out, "newcomer_spells"), "wb") as f:
        f.write(joined + bytes([9]) + b"S M P" + b"D Y" + b" ")
    with open(os.path.join(out, "short_image"), "wb") as f:
        f.write(b".-\x05\x10\x00" * 40 + bytes([3]) + b"S ")
