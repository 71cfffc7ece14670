#!/usr/bin/env python3
"""Times `torve impact` end to end on generated customer-months fed through a
pipe, and reports rows per second and the program's peak resident memory; with
--memory, the memory one customer takes, from two runs that differ only in the
number of customers.

    tools/impact_timing.py build/torve data [rows] [--months N] [impact options...]
    tools/impact_timing.py build/torve data 10000000
    tools/impact_timing.py build/torve data 10000000 -j 4
    tools/impact_timing.py build/torve data 2000000 --memory

Each customer has N months in a row (default 12), its demand the same every
month and its energy varying; demands from 5 kW to 12000 kW so that every rate
is billed. The proposed family is data/proposed. The input is generated on the
fly and never stored; the report goes to /dev/null. The figures are the wall
time from the start of the program to its end and the maximum resident set
size the kernel reports for it.
"""
import os
import random
import subprocess
import sys
import threading
import time

HEADER = b"customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\n"
BLOCK_CUSTOMERS = 1000
CHUNK = b"@"


def customer_block(months):
    """Rows of BLOCK_CUSTOMERS customers, their names holding CHUNK to be
    replaced by the block's number."""
    generator = random.Random(26)
    rows = []
    for customer in range(BLOCK_CUSTOMERS):
        demand = generator.choice([5, 20, 31, 80, 250, 510, 900, 4000, 12000])
        rkva = generator.choice([0, 0, 0, 5, 12.5])
        tax = generator.choice([0, 6, 6.25, 8])
        for month in range(months):
            energy = min(demand * generator.randint(0, 700), 99999999)
            rows.append(f"Customer @-{customer},2026-{month % 12 + 1:02},{demand},{energy},"
                        f"{rkva},{tax},,,\n")
    return "".join(rows).encode()


def feed(pipe, rows, months):
    block = customer_block(months)
    lines = block.splitlines(True)
    try:
        pipe.write(HEADER)
        left = rows
        chunk = 0
        while left > 0:
            named = block.replace(CHUNK, str(chunk).encode())
            if left < len(lines):
                named = b"".join(named.splitlines(True)[:left])
            pipe.write(named)
            left -= len(lines)
            chunk += 1
        pipe.close()
    except BrokenPipeError:
        pass


def run(binary, data, rows, months, options):
    with open(os.devnull, "wb") as sink:
        start = time.monotonic()
        process = subprocess.Popen(
            [binary, "impact", "--dir", data, "--proposed", os.path.join(data, "proposed"),
             *options, "-"],
            stdin=subprocess.PIPE, stdout=sink, stderr=subprocess.PIPE,
        )
        feeder = threading.Thread(target=feed, args=(process.stdin, rows, months))
        feeder.start()
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.monotonic() - start
        feeder.join()
        errors = process.stderr.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"torve impact ended with status {code}:\n{errors[:2000]}")
    return elapsed, usage


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, data = sys.argv[1], sys.argv[2]
    arguments = sys.argv[3:]
    rows = 1000000
    if arguments and arguments[0].isdigit():
        rows = int(arguments.pop(0))
    months = 12
    if "--months" in arguments:
        at = arguments.index("--months")
        months = int(arguments[at + 1])
        del arguments[at:at + 2]
    memory = "--memory" in arguments
    if memory:
        arguments.remove("--memory")
        few_months = 100
        _, few = run(binary, data, rows, few_months, arguments)
        _, many = run(binary, data, rows, 1, arguments)
        customers = rows - rows // few_months
        per_customer = (many.ru_maxrss - few.ru_maxrss) * 1024 / customers
        print(f"rows:          {rows}")
        print(f"options:       {' '.join(arguments) or '(none)'}")
        print(f"peak memory:   {few.ru_maxrss / 1024:.1f} MiB with {rows // few_months} "
              f"customers, {many.ru_maxrss / 1024:.1f} MiB with {rows}")
        print(f"per customer:  {per_customer:.0f} bytes")
        return
    elapsed, usage = run(binary, data, rows, months, arguments)
    print(f"rows:          {rows} ({rows // months} customers of {months} months)")
    print(f"options:       {' '.join(arguments) or '(none)'}")
    print(f"wall time:     {elapsed:.3f} s")
    print(f"rows/s:        {rows / elapsed:,.0f}")
    print(f"cpu time:      {usage.ru_utime + usage.ru_stime:.3f} s")
    print(f"peak memory:   {usage.ru_maxrss / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
