#!/usr/bin/env python3
"""Measures the real program in a terminal: the time from its start to the
first complete worksheet, the bytes it writes to the terminal for a typical
session of 40 keystrokes against the screen cells that changed, and its peak
resident memory.

    tools/measure_session.py build/torve data

The program runs in a private tmux server (80 x 25); tmux's pipe-pane records
every byte the program writes. The recorded bytes are replayed through a
terminal emulator (tools/ansi_screen.py); a cell counts as changed when its
character or attributes differ there between the screens before and after a
key, as a terminal shows them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ansi_screen  # noqa: E402

SOCKET = f"torve-measure-{os.getpid()}"

# A typical session: a name, a Medium bill, tax, F6 twice, a larger demand.
KEYS = (
    [["-l", c] for c in "Acme"] + [["Enter"]]
    + [["-l", c] for c in "250"] + [["Enter"], ["Enter"]]
    + [["-l", c] for c in "50000"] + [["Enter"]]
    + [["-l", c] for c in "12"] + [["Enter"]]
    + [["-l", c] for c in "6"] + [["Enter"]]
    + [["F6"], ["F6"], ["Up"], ["Up"], ["Up"], ["Up"]]
    + [["-l", c] for c in "600"] + [["Enter"], ["Right"], ["Enter"]]
    + [["-l", c] for c in "90000"] + [["Enter"], ["Down"]]
)


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-u", "-L", SOCKET, *args], check=check,
                          capture_output=True, text=True).stdout


def settle(previous_size, log):
    """Waits until the program has stopped writing."""
    stable_since = time.monotonic()
    size = previous_size
    while time.monotonic() - stable_since < 0.15:
        time.sleep(0.02)
        now = os.path.getsize(log)
        if now != size:
            size = now
            stable_since = time.monotonic()
    return size


def main():
    binary, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="torve-measure-")
    log = os.path.join(work, "terminal.log")
    for name in os.listdir(data):
        if os.path.isfile(os.path.join(data, name)):
            shutil.copy(os.path.join(data, name), work)
    try:
        tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", work,
             "sh -c 'sleep 0.3; echo $$ >pid; exec env TERM=tmux-256color LC_ALL=C.UTF-8 "
             + binary + "'")
        tmux("pipe-pane", "-O", f"cat >>{log}")
        while not os.path.exists(os.path.join(work, "pid")):
            time.sleep(0.005)
        started = time.monotonic()
        while "Total Bill" not in tmux("capture-pane", "-p"):
            time.sleep(0.002)
        start_ms = (time.monotonic() - started) * 1000
        size = settle(os.path.getsize(log), log)
        start_bytes = size
        screen = ansi_screen.Screen(25, 80)
        with open(log, "rb") as output:
            screen.feed(output.read(size))
            before = screen.snapshot()
            total_bytes = total_cells = 0
            for key in KEYS:
                tmux("send-keys", *key)
                new_size = settle(size, log)
                screen.feed(output.read(new_size - size))
                after = screen.snapshot()
                total_cells += ansi_screen.changed_cells(before, after)
                total_bytes += new_size - size
                size, before = new_size, after
        pid = open(os.path.join(work, "pid")).read().strip()
        peak = [l for l in open(f"/proc/{pid}/status") if l.startswith("VmHWM")][0].split()[1]
        print(f"start-up to the first worksheet (tmux, incl. 0.3 s family pause): {start_ms:.0f} ms")
        print(f"first screen: {start_bytes} bytes")
        print(f"{len(KEYS)} keystrokes: {total_bytes} bytes for {total_cells} changed cells"
              f" = {total_bytes / max(total_cells, 1):.2f} bytes per changed cell")
        print(f"peak resident memory: {int(peak) / 1024:.1f} MiB")
    finally:
        tmux("kill-server", check=False)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
