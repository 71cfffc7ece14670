#!/usr/bin/env python3
"""Times `torve batch` end to end on generated input fed through a pipe, and
reports rows per second and the program's peak resident memory.

    tools/batch_timing.py build/torve data [rows] [batch options...]

    tools/batch_timing.py build/torve data 10000000
    tools/batch_timing.py build/torve data 2000000 --compare
    tools/batch_timing.py build/torve data 4000000 -j 4

The input (one rate per row, demands from 5 kW to 12000 kW so that every rate
is billed) is generated on the fly and never stored; the output goes to
/dev/null. The figures are the wall time from the start of the program to its
end and the maximum resident set size the kernel reports for it.
"""
import os
import random
import resource
import subprocess
import sys
import threading
import time

HEADER = b"customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n"
DISTINCT_ROWS = 20000


def row_block():
    generator = random.Random(14)
    rows = []
    for index in range(DISTINCT_ROWS):
        demand = generator.choice([5, 20, 31, 80, 250, 510, 900, 4000, 12000])
        energy = demand * generator.randint(0, 700)
        if energy > 99999999:
            energy = 99999999
        rkva = generator.choice([0, 0, 0, 5, 12.5])
        tax = generator.choice([0, 6, 6.25, 8])
        hours = generator.choice(["", "720", "744"])
        rows.append(
            f"Customer {index % 997},2026-{index % 12 + 1:02},{demand},{energy},{rkva},"
            f"{tax},{hours},,\n"
        )
    return "".join(rows).encode()


def feed(pipe, rows):
    block = row_block()
    try:
        pipe.write(HEADER)
        left = rows
        while left > 0:
            count = min(left, DISTINCT_ROWS)
            pipe.write(block if count == DISTINCT_ROWS else b"".join(block.splitlines(True)[:count]))
            left -= count
        pipe.close()
    except BrokenPipeError:
        pass


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, data = sys.argv[1], sys.argv[2]
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    options = sys.argv[4:]
    with open(os.devnull, "wb") as sink:
        start = time.monotonic()
        process = subprocess.Popen(
            [binary, "batch", "--dir", data, *options, "-"],
            stdin=subprocess.PIPE, stdout=sink, stderr=subprocess.PIPE,
        )
        feeder = threading.Thread(target=feed, args=(process.stdin, rows))
        feeder.start()
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
        feeder.join()
        errors = process.stderr.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"torve batch ended with status {code}:\n{errors[:2000]}")
    print(f"rows:          {rows}")
    print(f"options:       {' '.join(options) or '(none)'}")
    print(f"wall time:     {elapsed:.3f} s")
    print(f"rows/s:        {rows / elapsed:,.0f}")
    print(f"cpu time:      {usage.ru_utime + usage.ru_stime:.3f} s")
    print(f"peak memory:   {usage.ru_maxrss / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
