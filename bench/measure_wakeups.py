#!/usr/bin/env python3
"""Counts what an idle door and a key cost in wakeups and system calls.

  bench/measure_wakeups.py [--program build/tharnwold] [--idle-seconds 150] [--keys 40]

1. Wakeups idle: the door waits at the main menu for a caller on a
   pseudo-terminal; its context switches (voluntary and not, all threads,
   from /proc) over the idle time, and its system calls counted by strace
   over the same kind of wait. The idle time stays below the inactivity
   limit (three periods of over a minute), which would end the call.
2. System calls per key, on a pseudo-terminal (--stdio), on a pair of pipes
   (--stdio) and on a socket handed over in DOOR32.SYS: the door runs under
   strace -f; at the main menu the caller presses V (the scoreboard) and the
   space bar (back to the main menu) in turn, each as soon as the answer to
   the one before has arrived. Counted per key: reads of the caller's line
   (and how many found nothing: EAGAIN), writes to it, polls (and how many
   with a zero timeout), and the rest (mostly the game's own files: the
   scoreboard reads GAMEDAT.MAP, the main menu its screen file).

Figures go to standard output; bench/README.md records them.
"""

import argparse
import os
import pty
import re
import shutil
import subprocess
import sys
import time

import measure_process

ROOT = measure_process.ROOT
MENU = b"MENU"
SCOREBOARD_END = b"to continue"


def prepare(kind):
    directory = measure_process.game_directory(kind)
    with open(os.path.join(directory, "TW01.ANS"), "w") as f:
        f.write("MENU\r\n")
    return directory


def context_switches(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, task)) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def start(program, kind, directory, strace_log=None):
    """The door on the caller's line of the given kind; returns the process, our
    ends of the line (read, write) and the door's descriptors of it."""
    command = [program, "door.cfg"]
    pass_fds = ()
    stdin = stdout = None
    closers = []
    if kind == "pty":
        ours, theirs = pty.openpty()
        stdin = stdout = theirs
        command.append("--stdio")
        closers.append(lambda: os.close(theirs))
        read_end = write_end = ours
        line_fds = {0, 1}
    elif kind == "pipe":
        to_door_r, to_door_w = os.pipe()
        from_door_r, from_door_w = os.pipe()
        stdin, stdout = to_door_r, from_door_w
        command.append("--stdio")
        closers += [lambda: os.close(to_door_r), lambda: os.close(from_door_w)]
        read_end, write_end = from_door_r, to_door_w
        line_fds = {0, 1}
    else:
        ours, theirs = measure_process.socket_for_door(directory)
        fd = theirs.fileno()
        pass_fds = (fd,)
        stdin = subprocess.DEVNULL
        stdout = subprocess.DEVNULL
        closers.append(theirs.close)
        read_end = write_end = ours.detach()
        line_fds = {fd}  # passed on under the same number
    if strace_log is not None:
        command = ["strace", "-f", "-qq", "-o", strace_log] + command
    process = subprocess.Popen(command, cwd=directory, stdin=stdin, stdout=stdout,
                               stderr=subprocess.DEVNULL, pass_fds=pass_fds)
    for close in closers:
        close()
    return process, read_end, write_end, line_fds


def stop(process, ends):
    process.kill()
    process.wait()
    for fd in set(ends):
        os.close(fd)


def reach_menu(read_end, write_end):
    measure_process.read_until(read_end, b"\x1b[6n")
    os.write(write_end, b"\x1b[12;1R")
    measure_process.read_until(read_end, MENU)
    measure_process.drain(read_end, 0.5)


def measure_idle(program, seconds):
    directory = prepare("door")
    process, read_end, write_end, line_fds = start(program, "pty", directory)
    try:
        reach_menu(read_end, write_end)
        before = context_switches(process.pid)
        started = time.monotonic()
        time.sleep(seconds)
        switches = context_switches(process.pid) - before
        elapsed = time.monotonic() - started
    finally:
        stop(process, (read_end, write_end))
        shutil.rmtree(directory, ignore_errors=True)
    directory = prepare("door")
    log = os.path.join(directory, "strace.log")
    process, read_end, write_end, line_fds = start(program, "pty", directory, log)
    try:
        reach_menu(read_end, write_end)
        before = line_count(log)
        time.sleep(seconds)
        calls = line_count(log) - before
    finally:
        stop(process, (read_end, write_end))
        shutil.rmtree(directory, ignore_errors=True)
    return switches / elapsed, calls / seconds


def line_count(path):
    with open(path) as f:
        return sum(1 for _ in f)


CALL = re.compile(r"^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)(.*)$")


def classify(lines, line_fds):
    """Counts the system calls in strace lines by what they did."""
    counts = {"all": 0, "line reads": 0, "EAGAIN": 0, "line writes": 0, "polls": 0,
              "zero-timeout polls": 0, "other": 0}
    for text in lines:
        match = CALL.match(text)
        if match is None:
            continue
        name, arguments, result, rest = match.groups()
        counts["all"] += 1
        first = arguments.split(",", 1)[0]
        on_line = first.isdigit() and int(first) in line_fds
        if name in ("read", "recvfrom", "recvmsg") and on_line:
            counts["line reads"] += 1
            if "EAGAIN" in rest:
                counts["EAGAIN"] += 1
        elif name in ("write", "sendto", "sendmsg", "writev") and on_line:
            counts["line writes"] += 1
        elif name in ("poll", "ppoll"):
            counts["polls"] += 1
            timeout = arguments.rsplit(",", 1)[1].strip()
            if timeout in ("0", "{tv_sec=0, tv_nsec=0}"):
                counts["zero-timeout polls"] += 1
        else:
            counts["other"] += 1
    return counts


def measure_keys(program, kind, keys):
    directory = prepare("door32" if kind == "socket" else "door")
    log = os.path.join(directory, "strace.log")
    process, read_end, write_end, line_fds = start(program, kind, directory, log)
    try:
        reach_menu(read_end, write_end)
        with open(log) as f:
            before = len(f.readlines())
        for n in range(keys):
            key, answer = (b"V", SCOREBOARD_END) if n % 2 == 0 else (b" ", MENU)
            os.write(write_end, key)
            measure_process.read_until(read_end, answer)
        time.sleep(0.2)  # strace writes its last lines
        with open(log) as f:
            lines = f.readlines()[before:]
    finally:
        stop(process, (read_end, write_end))
        shutil.rmtree(directory, ignore_errors=True)
    return classify(lines, line_fds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "tharnwold"))
    parser.add_argument("--idle-seconds", type=float, default=150)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()

    wakeups, calls = measure_idle(args.program, args.idle_seconds)
    print("idle at the main menu on a pseudo-terminal for %.0f s: %.0f wakeups (%.2f a second), "
          "%.0f system calls" % (args.idle_seconds, wakeups * args.idle_seconds, wakeups,
                                 calls * args.idle_seconds))
    if shutil.which("strace") is None:
        print("system calls per key: strace is not installed")
        return 0
    for kind in ("pty", "pipe", "socket"):
        c = measure_keys(args.program, kind, args.keys)
        per = {name: value / args.keys for name, value in c.items()}
        print("per key on a %s: %.1f system calls: %.1f line reads (%.1f EAGAIN), "
              "%.1f line writes, %.1f polls (%.1f with a zero timeout), %.1f other"
              % (kind, per["all"], per["line reads"], per["EAGAIN"], per["line writes"],
                 per["polls"], per["zero-timeout polls"], per["other"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
