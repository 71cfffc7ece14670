#!/usr/bin/env python3
"""Measures how fast a keystroke reaches the screen: the real program in a
pseudo terminal, side by side in one run with a minimal responder (the floor:
one read, one 1,500-byte write) and with vim, nano and dialog echoing a
character (those that are installed).

    tools/measure_terminal.py build/torve data [--rounds 300] [--term xterm-256color]
                              [--instructions [--profile FILE]]

For each program and key it reports the median and 99th percentile of the
time from writing the key to the last byte of the frame that answers it, the
bytes of that frame against the least an ANSI writer needs for the cells that
changed (counted by replaying the output through a terminal emulator,
tools/ansi_screen.py), and the write(2) calls per key (a second, shorter run
under strace). The rounds of all programs are interleaved, so that they see
the same machine. TORVE is measured on a rate step (Right and Left in the
rate field at 510 kW) and on a character typed into the name field; also the
time a lone Esc takes to be answered (closing a help page). With
--instructions the program's start-up and rate step are also counted in
instructions under callgrind (valgrind).
"""
import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ansi_screen  # noqa: E402

ROWS, COLUMNS = 25, 80
# A frame is complete when the program has written nothing for this long.
QUIET = 0.02
RIGHT, LEFT, UP, BACKSPACE, ESC, F1 = (b"\x1bOC", b"\x1bOD", b"\x1bOA", b"\x7f", b"\x1b",
                                       b"\x1bOP")
# To the rate field of a 510 kW, 150,000 kWh bill: Medium and Large both allowed.
TO_RATE_FIELD = [b"\r", b"510\r", b"\r", b"150000\r", UP, UP]
READY = "Total Bill"  # the worksheet is shown


def responder():
    """The floor: answers each read with one write of a 1,500-byte frame."""
    tty.setraw(0)
    frame = (b"\x1b[H" + b"x" * 1497)[:1500]
    while True:
        if not os.read(0, 4096):
            return
        os.write(1, frame)


class Session:
    def __init__(self, name, argv, cwd, setup, keys, term, wrapper=(), ready=None):
        self.name, self.keys = name, keys
        self.screen = ansi_screen.Screen(ROWS, COLUMNS)
        self.latencies, self.frame_bytes, self.least, self.cells = [], [], [], []
        env = dict(os.environ, TERM=term, LC_ALL="C.UTF-8", ESCDELAY="25")
        env.pop("TMUX", None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.chdir(cwd)
            command = list(wrapper) + argv
            os.execvpe(command[0], command, env)
        self.read_frame(timeout=30 if wrapper else 5, quiet=1.0 if wrapper else 0.3)
        deadline = time.monotonic() + 60
        while ready is not None and ready not in self.text() and time.monotonic() < deadline:
            self.read_frame(quiet=0.3, timeout=1)
        for key in setup:
            self.send(key)
            self.read_frame(quiet=0.3 if not wrapper else 1.0, timeout=30)

    def text(self):
        return "\n".join("".join(cell[0] for cell in row) for row in self.screen.cells)

    def send(self, key):
        os.write(self.fd, key)
        return time.perf_counter()

    def read_frame(self, quiet=QUIET, timeout=5.0):
        """What the program writes until it pauses: the bytes and when the last came."""
        data, last = b"", None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                if data:
                    break
                continue
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            last = time.perf_counter()
            data += chunk
        self.screen.feed(data)
        return data, last

    def measure(self, key):
        before = self.screen.snapshot()
        cursor, pen = (self.screen.row, self.screen.column), self.screen.pen
        sent = self.send(key)
        data, last = self.read_frame()
        if last is None:
            return
        after = self.screen.snapshot()
        self.latencies.append((last - sent) * 1e6)
        self.frame_bytes.append(len(data))
        self.least.append(ansi_screen.least_bytes(before, after, cursor, pen))
        self.cells.append(ansi_screen.changed_cells(before, after))

    def close(self):
        """Hangs the terminal up; what is still running then is killed."""
        os.close(self.fd)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if os.waitpid(self.pid, os.WNOHANG)[0] != 0:
                return
            time.sleep(0.05)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def peers(work):
    """The programs to compare with: (name, argv, setup keys, round keys)."""
    floor = [sys.executable, os.path.abspath(__file__), "--responder"]
    found = [("floor: one read, one 1500-byte write", floor, [], [b"x"])]
    if shutil.which("vim"):
        found.append(("vim: a character echoed",
                      ["vim", "-u", "NONE", "-i", "NONE", "-N", "-n", os.path.join(work, "v.txt")],
                      [b"i"], [b"x", BACKSPACE]))
    if shutil.which("nano"):
        found.append(("nano: a character echoed",
                      ["nano", "--ignorercfiles", os.path.join(work, "n.txt")], [],
                      [b"x", BACKSPACE]))
    if shutil.which("dialog"):
        found.append(("dialog: a character echoed",
                      ["dialog", "--inputbox", "Name", "10", "50"], [], [b"x", BACKSPACE]))
    return found


def torve_sessions(binary, work, term, wrapper=()):
    rate = Session("TORVE: a rate step (Right/Left in field 3)", [binary], work,
                   TO_RATE_FIELD, [RIGHT, LEFT], term, wrapper, READY)
    # The first key typed into the name field takes the old name away.
    echo = Session("TORVE: a character typed into a field", [binary], work, [b"x"],
                   [b"x", BACKSPACE], term, wrapper, READY)
    return [rate, echo]


def progress(text):
    print(text, file=sys.stderr, flush=True)


def run_rounds(sessions, rounds):
    for number in range(rounds):
        for session in sessions:
            session.measure(session.keys[number % len(session.keys)])


def escape_delay(binary, work, term, rounds=20):
    """Milliseconds from a lone Esc (closing a help page) to its frame."""
    session = Session("esc", [binary], work, [], [], term, ready=READY)
    times = []
    for _ in range(rounds):
        session.send(F1)
        session.read_frame(quiet=0.1)
        sent = session.send(ESC)
        _, last = session.read_frame(quiet=0.1)
        if last is not None:
            times.append((last - sent) * 1e3)
    session.close()
    return statistics.median(times) if times else float("nan")


def writes_per_key(name, argv, work, setup, keys, term, rounds=40, ready=None):
    """write(2) calls on the terminal per key, under strace."""
    log = os.path.join(work, f"strace-{os.getpid()}-{abs(hash(name))}.log")
    wrapper = ["strace", "-f", "-qq", "-e", "trace=read,write", "-e", "signal=none", "-o", log]
    session = Session(name, argv, work, setup, [], term, wrapper, ready)
    for number in range(rounds):
        session.send(keys[number % len(keys)])
        session.read_frame(quiet=0.1)
    session.close()
    buckets, counting = [], False
    key_read = re.compile(r"read\(0, .*\)\s+= [1-9]")
    end_of_input = re.compile(r"read\(0, .*\)\s+= 0")
    terminal_write = re.compile(r"write\([12], ")
    with open(log, errors="replace") as lines:
        for line in lines:
            if key_read.search(line):
                buckets.append(0)
                counting = True
            elif end_of_input.search(line):
                counting = False  # the terminal hung up: what follows is the way out
            elif counting and terminal_write.search(line):
                buckets[-1] += 1
    os.remove(log)
    # The last rounds' keys, after the set-up keys.
    measured = buckets[len(setup):]
    return statistics.mean(measured) if measured else float("nan")


def callgrind_total(path):
    with open(path) as dump:
        for line in dump:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    return 0


def instructions(binary, work, term, rounds=50, profile=None):
    """Instructions of the start-up (to the first worksheet) and of one rate step;
    the rate steps' callgrind dump is kept as profile when one is named."""
    prefix = f"callgrind-{os.getpid()}.out"
    wrapper = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(work, prefix)]
    session = Session("callgrind", [binary], work, [], [], term, wrapper, READY)

    def dump():
        """The instructions since the last dump."""
        subprocess.run(["callgrind_control", "-d", str(session.pid)], capture_output=True)
        time.sleep(1)
        dumps = [f for f in os.listdir(work) if re.fullmatch(re.escape(prefix) + r"\.\d+", f)]
        newest = os.path.join(work, max(dumps, key=lambda f: int(f.rsplit(".", 1)[1])))
        dump.newest = newest
        return callgrind_total(newest)

    startup = dump()
    for key in TO_RATE_FIELD:
        session.send(key)
        session.read_frame(quiet=1.0, timeout=30)
    dump()
    for number in range(rounds):
        session.send([RIGHT, LEFT][number % 2])
        session.read_frame(quiet=0.3, timeout=30)
    steps = dump()
    if profile:
        shutil.copy(dump.newest, profile)
    session.close()
    return startup, steps / rounds


def main():
    if sys.argv[1:] == ["--responder"]:
        responder()
        return
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("data")
    parser.add_argument("--rounds", type=int, default=300)
    parser.add_argument("--term", default="xterm-256color")
    parser.add_argument("--instructions", action="store_true")
    parser.add_argument("--profile", metavar="FILE",
                        help="with --instructions: keep the rate steps' callgrind dump "
                        "(for callgrind_annotate)")
    options = parser.parse_args()
    binary = os.path.abspath(options.binary)
    work = tempfile.mkdtemp(prefix="torve-terminal-")
    data = os.path.abspath(options.data)
    for name in os.listdir(data):
        if os.path.isfile(os.path.join(data, name)):
            shutil.copy(os.path.join(data, name), work)
    try:
        sessions = torve_sessions(binary, work, options.term)
        others = peers(work)
        sessions += [Session(name, argv, work, setup, keys, options.term)
                     for name, argv, setup, keys in others]
        progress("measuring " + ", ".join(session.name.split(":")[0] for session in sessions))
        run_rounds(sessions, options.rounds)
        for session in sessions:
            session.close()
        writes = {}
        if shutil.which("strace"):
            progress("counting write(2) calls under strace")
            writes[sessions[0].name] = writes_per_key(sessions[0].name, [binary], work,
                                                      TO_RATE_FIELD, [RIGHT, LEFT],
                                                      options.term, ready=READY)
            writes[sessions[1].name] = writes_per_key(sessions[1].name, [binary], work, [b"x"],
                                                      [b"x", BACKSPACE], options.term,
                                                      ready=READY)
            for name, argv, setup, keys in others:
                writes[name] = writes_per_key(name, argv, work, setup, keys, options.term)
        print(f"TERM={options.term}, {COLUMNS} x {ROWS}, {options.rounds} rounds per program")
        print(f"{'':46} {'median':>8} {'p99':>8} {'bytes':>7} {'least':>7} {'ratio':>6} "
              f"{'cells':>6} {'writes':>6}")
        for session in sessions:
            if not session.latencies:
                print(f"{session.name:46} no frames")
                continue
            frame = statistics.mean(session.frame_bytes)
            least = statistics.mean(session.least)
            print(f"{session.name:46} {statistics.median(session.latencies):6.0f}us "
                  f"{percentile(session.latencies, 0.99):6.0f}us {frame:7.1f} {least:7.1f} "
                  f"{frame / least if least else float('nan'):6.2f} "
                  f"{statistics.mean(session.cells):6.1f} "
                  f"{writes.get(session.name, float('nan')):6.2f}")
        print(f"a lone Esc answered after {escape_delay(binary, work, options.term):.1f} ms "
              f"(ESCDELAY=25)")
        if options.instructions and shutil.which("valgrind"):
            start, step = instructions(binary, work, options.term,
                                       profile=options.profile and os.path.abspath(options.profile))
            print(f"instructions: start-up to the first frame {start:,}, "
                  f"a rate step {step:,.0f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
