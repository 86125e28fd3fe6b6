#!/usr/bin/env python3
"""Measures many nodes pressing G at once on one world, as real processes.

  bench/measure_nodes.py [--program build/tharnwold] [--doors 1,10,30] [--rounds 5]

Each round starts the given number of doors on one game directory (a world
made by a first start, nobody in it yet), ten players, each on every tenth
door (30 doors: every player on three doors at once, one turn each of the
day's three). Once every door shows the main menu, every caller presses G
and, typed ahead, the keys that end the turn at once (S, then the space bar),
all within a moment. Figures per round:

- total: from the first G to the last door back at the main menu;
- refused: doors whose caller was told "Another player is in the world";
- longest wait: the longest time from a door's G to its answer (the turn's
  first screen or the busy screen): the wait for the lock, then the world's
  load and the screen;
- played: turns that reached the news log (" is taking his turn.");
- beyond 30 doors, doors whose player had no turns left.

The figures printed are the medians over the rounds (refusals: the largest),
and beside each count of doors its total time against that many times one
door's (when 1 is among the counts).
bench/README.md records them.
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYERS = 10
TURN_SCREEN = b"Move Units"
BUSY_SCREEN = b"Another player is in the world"
NO_TURNS = b"NO TURNS LEFT"
MENU = b"MENU"


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def door_sys(name):
    return ("COM1:\n38400\n8\n1\n38400\nY\nY\nY\nY\n%s\nHere\n1\n2\n\n10\n3\n"
            "12/18/26\n3600\n60\nGR\n" % name)


class Door:
    """One node: the program as a stdio door on two pipes."""

    def __init__(self, program, game_dir, number, name):
        drop_dir = os.path.join(game_dir, "node%d" % number)
        os.mkdir(drop_dir)
        write(os.path.join(drop_dir, "door.cfg"), "GAP\n%s\n\n\n0\n" % drop_dir)
        write(os.path.join(drop_dir, "DOOR.SYS"), door_sys(name))
        self.process = subprocess.Popen(
            [program, os.path.join(drop_dir, "door.cfg"), "--stdio"], cwd=game_dir,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.output = self.process.stdout.fileno()
        self.seen = b""
        self.mark = 0
        self.answered_query = False
        self.pressed_at = None
        self.answer_at = None
        self.answer = None
        self.back_at = None

    def type(self, keys):
        self.process.stdin.write(keys)

    def read(self):
        try:
            chunk = os.read(self.output, 65536)
        except OSError:
            chunk = b""
        self.seen += chunk
        return len(chunk) > 0

    def find(self, text):
        at = self.seen.find(text, self.mark)
        if at < 0:
            return False
        self.mark = at + len(text)
        return True

    def close(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


def run_until(doors, done, timeout=60.0):
    """Reads every door's output, calling `done(door, now)` after each read,
    until it has returned True for every door."""
    finished = set()
    deadline = time.monotonic() + timeout
    while len(finished) < len(doors):
        left = deadline - time.monotonic()
        if left <= 0:
            stuck = [d for i, d in enumerate(doors) if i not in finished]
            raise RuntimeError("%d doors stuck; one ends with %r" % (len(stuck),
                                                                   stuck[0].seen[-200:]))
        fds = {d.output: i for i, d in enumerate(doors) if i not in finished}
        ready, _, _ = select.select(list(fds), [], [], left)
        now = time.monotonic()
        for fd in ready:
            i = fds[fd]
            if not doors[i].read():
                raise RuntimeError("door %d ended: %r" % (i, doors[i].seen[-200:]))
            if done(doors[i], now):
                finished.add(i)


def at_menu(door, now):
    if not door.answered_query and door.find(b"\x1b[6n"):
        door.answered_query = True
        door.type(b"\x1b[1;1R")
    return door.answered_query and door.find(MENU)


def back_from_g(door, now):
    if door.answer is None:
        for text in (TURN_SCREEN, BUSY_SCREEN, NO_TURNS):
            if door.find(text):
                door.answer, door.answer_at = text, now
                break
    if door.answer is not None and door.find(MENU):
        door.back_at = now
        return True
    return False


def make_world(program):
    """GAMEDAT.MAP as a first start makes it."""
    directory = tempfile.mkdtemp(prefix="tharnwold-nodes-")
    try:
        write(os.path.join(directory, "TW01.ANS"), "MENU\r\n")
        door = Door(program, directory, 0, "First Start")
        run_until([door], at_menu)
        door.type(b"L")
        door.close()
        with open(os.path.join(directory, "GAMEDAT.MAP"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def one_round(program, world, count):
    directory = tempfile.mkdtemp(prefix="tharnwold-nodes-")
    doors = []
    try:
        with open(os.path.join(directory, "GAMEDAT.MAP"), "wb") as f:
            f.write(world)
        write(os.path.join(directory, "TW01.ANS"), "MENU\r\n")
        write(os.path.join(directory, "TW05.ANS"), "NO TURNS LEFT\r\n")
        for number in range(count):
            doors.append(Door(program, directory, number, "Player %d" % (number % PLAYERS)))
        run_until(doors, at_menu)
        for door in doors:
            door.pressed_at = time.monotonic()
            door.type(b"GS ")
        run_until(doors, back_from_g)
        for door in doors:
            door.type(b"L")
        for door in doors:
            door.close()
        with open(os.path.join(directory, "EVENTS.DAT"), "rb") as f:
            played = f.read().count(b" is taking his turn.")
        start = min(d.pressed_at for d in doors)
        return {
            "total": max(d.back_at for d in doors) - start,
            "refused": sum(1 for d in doors if d.answer == BUSY_SCREEN),
            "no_turns": sum(1 for d in doors if d.answer == NO_TURNS),
            "longest_wait": max(d.answer_at - d.pressed_at for d in doors),
            "played": played,
        }
    finally:
        for door in doors:
            if door.process.poll() is None:
                door.process.kill()
                door.process.wait()
        shutil.rmtree(directory, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "tharnwold"))
    parser.add_argument("--doors", default="1,10,30")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    world = make_world(args.program)
    one_door = None
    for count in (int(n) for n in args.doors.split(",")):
        rounds = [one_round(args.program, world, count) for _ in range(args.rounds)]
        total = statistics.median(r["total"] for r in rounds)
        if count == 1:
            one_door = total
        ratio = ("" if count == 1 or not one_door else
                 " (%.2f x %d x one door)" % (total / (count * one_door), count))
        print("%2d doors: total %.1f ms%s, refused %d (most in a round), longest wait %.1f ms, "
              "played %d of %d (fewest in a round)"
              % (count, 1000 * total, ratio,
                 max(r["refused"] for r in rounds),
                 1000 * statistics.median(r["longest_wait"] for r in rounds),
                 min(r["played"] for r in rounds), count)
              + ("" if count <= 3 * PLAYERS else
                 ", no turns left %d" % min(r["no_turns"] for r in rounds)))


if __name__ == "__main__":
    sys.exit(main())
