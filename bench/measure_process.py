#!/usr/bin/env python3
"""Measures the door as a whole process, as a sysop would see it.

  bench/measure_process.py [--program build/tharnwold] [--idle-seconds 30]

1. CPU used while the door waits at the main menu for a caller on a
   pseudo-terminal (it should be well under 1% of a core).
2. The time from a key arriving on a pseudo-terminal to the first byte of the
   door's answer, against a plain echo (cat) over the same kind of
   pseudo-terminal in the same run.
3. The number of write system calls for one turn screen on a socket (a
   DOOR32.SYS telnet caller), counted with strace when it is installed.
4. The time from the start of the door to its drawn main menu for a terminal
   that answers the RIPscrip and ANSI queries at once, one that answers only
   the ANSI query, and one that answers nothing (the menu is then the forced-
   mode question), and from the terminal's last answer to the drawn menu.

Figures go to standard output; bench/README.md records them.
"""

import argparse
import os
import pty
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import tty

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")


def game_directory(kind):
    """A game directory with the shipped files, a configuration and a drop file."""
    path = tempfile.mkdtemp(prefix="tharnwold-measure-")
    data = os.path.join(ROOT, "data", "game")
    if os.path.isdir(data):
        for name in os.listdir(data):
            shutil.copy(os.path.join(data, name), path)
    if kind == "door32":
        config = "DOOR32\n%s\n\n\n0\n" % path
        drop = "2\n{fd}\n38400\nMeasure BBS\n1\nMeasuring Caller\nMeasurer\n10\n60\n1\n1\n"
        name = "door32.sys"
    else:
        config = "GAP\n%s\n\n\n0\n" % path
        drop = ("COM1:\n38400\n8\n1\n38400\nY\nY\nY\nY\nMeasuring Caller\nHere\n1\n2\n\n10\n3\n"
                "12/18/26\n3600\n60\nGR\n")
        name = "DOOR.SYS"
    with open(os.path.join(path, "door.cfg"), "w") as f:
        f.write(config)
    with open(os.path.join(path, name), "w") as f:
        f.write(drop)
    return path


def read_until(fd, wanted, timeout=15.0):
    """Reads from fd until `wanted` has been seen; returns everything read."""
    seen = b""
    deadline = time.monotonic() + timeout
    while wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise RuntimeError("timed out waiting for %r; got %r" % (wanted, seen[-200:]))
        import select
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            seen += chunk
    return seen


def drain(fd, quiet=0.5):
    """Reads until the fd has been quiet for `quiet` seconds."""
    import select
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return data
        chunk = os.read(fd, 65536)
        if not chunk:
            return data
        data += chunk


def start_on_pty(program, directory):
    master, slave = pty.openpty()
    process = subprocess.Popen([program, "door.cfg", "--stdio"], cwd=directory, stdin=slave,
                               stdout=slave, stderr=subprocess.DEVNULL, close_fds=True)
    os.close(slave)
    return process, master


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def reach_main_menu(master):
    read_until(master, b"\x1b[6n")
    os.write(master, b"\x1b[12;1R")
    drain(master)


def measure_idle(program, seconds):
    directory = game_directory("door")
    process, master = start_on_pty(program, directory)
    try:
        reach_main_menu(master)
        before = cpu_seconds(process.pid)
        start = time.monotonic()
        time.sleep(seconds)
        used = cpu_seconds(process.pid) - before
        elapsed = time.monotonic() - start
        return used, elapsed
    finally:
        process.kill()
        process.wait()
        os.close(master)
        shutil.rmtree(directory, ignore_errors=True)


def key_latencies(master, key, answer_ends, rounds, back=None):
    """Sends `key`, times the first byte of the answer, waits for the rest."""
    import select
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        os.write(master, key)
        select.select([master], [], [], 10)
        times.append(time.perf_counter() - start)
        read_until(master, answer_ends)
        if back is not None:
            os.write(master, back)
            drain(master, 0.2)
    return times


def measure_latency(program, rounds):
    directory = game_directory("door")
    process, master = start_on_pty(program, directory)
    try:
        reach_main_menu(master)
        # V shows the scoreboard; the space bar returns to the main menu.
        door = key_latencies(master, b"V", b"to continue", rounds, back=b" ")
    finally:
        process.kill()
        process.wait()
        os.close(master)
        shutil.rmtree(directory, ignore_errors=True)
    master, slave = pty.openpty()
    tty.setraw(slave)
    echo = subprocess.Popen(["cat"], stdin=slave, stdout=slave, close_fds=True)
    os.close(slave)
    try:
        plain = key_latencies(master, b"V", b"V", rounds)
    finally:
        echo.kill()
        echo.wait()
        os.close(master)
    return door, plain


def socket_for_door(directory):
    """A socket pair whose door end the game directory's DOOR32.SYS names;
    returns (our end, the door's end), the door's to be passed on unchanged."""
    ours, theirs = socket.socketpair()
    drop = os.path.join(directory, "door32.sys")
    with open(drop) as f:
        text = f.read().replace("{fd}", str(theirs.fileno()))
    with open(drop, "w") as f:
        f.write(text)
    return ours, theirs


def measure_turn_writes(program):
    if shutil.which("strace") is None:
        return None
    directory = game_directory("door32")
    ours, theirs = socket_for_door(directory)
    fd = theirs.fileno()
    log = os.path.join(directory, "strace.log")
    process = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=write,sendto,sendmsg,writev",
                                "-o", log, program, "door.cfg"], cwd=directory,
                               pass_fds=(fd,), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    theirs.close()
    master = ours.fileno()
    try:
        read_until(master, b"\x1b[6n")
        os.write(master, b"\x1b[12;1R")
        drain(master)
        with open(log) as f:
            before = sum(1 for line in f if "(%d," % fd in line)
        os.write(master, b"G")
        screen = drain(master, 1.5)
        with open(log) as f:
            after = sum(1 for line in f if "(%d," % fd in line)
        return after - before, len(screen)
    finally:
        process.kill()
        process.wait()
        ours.close()
        shutil.rmtree(directory, ignore_errors=True)


def quiet_after(fd, quiet=0.5):
    """Reads until fd has been quiet for `quiet` seconds; the time of the last byte."""
    import select
    last = time.monotonic()
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return last
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return last
        if not chunk:
            return last
        last = time.monotonic()


# What the terminal answers, and the last text of what the door then draws.
ANSWERS = {
    "RIPscrip and ANSI at once": (b"RIPSCRIP015410\x1b[24;1R", b"|#"),
    "only ANSI": (b"\x1b[24;1R", b"\x1b[0;37;40m"),
    "nothing": (b"", b"[Y/N]"),
}


def measure_detection(program, answer, drawn_text, rounds):
    """Start to drawn menu, and last answer to drawn menu, in seconds (medians)."""
    totals, after_answer = [], []
    for _ in range(rounds):
        directory = game_directory("door")
        start = time.monotonic()
        process, master = start_on_pty(program, directory)
        try:
            read_until(master, b"\x1b[6n")
            answered = time.monotonic()
            if answer:
                os.write(master, answer)
            read_until(master, drawn_text)
            drawn = quiet_after(master)
            totals.append(drawn - start)
            after_answer.append(drawn - answered)
        finally:
            process.kill()
            process.wait()
            os.close(master)
            shutil.rmtree(directory, ignore_errors=True)
    return statistics.median(totals), statistics.median(after_answer)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "tharnwold"))
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()

    for name, (answer, drawn_text) in ANSWERS.items():
        total, after = measure_detection(args.program, answer, drawn_text, 5)
        print("start to drawn main menu, terminal answering %s: %.3f s (%.3f s after the answer)"
              % (name, total, after))

    used, elapsed = measure_idle(args.program, args.idle_seconds)
    print("idle at the main menu: %.3f s of CPU in %.1f s (%.3f%% of a core)"
          % (used, elapsed, 100 * used / elapsed))

    door, plain = measure_latency(args.program, args.rounds)
    print("key to first byte of the answer, median of %d: door %.2f ms, plain echo %.2f ms"
          % (args.rounds, 1000 * statistics.median(door), 1000 * statistics.median(plain)))

    turn = measure_turn_writes(args.program)
    if turn is None:
        print("writes for one turn screen: strace is not installed")
    else:
        print("writes for one turn screen on a socket: %d write calls for %d bytes" % turn)


if __name__ == "__main__":
    sys.exit(main())
