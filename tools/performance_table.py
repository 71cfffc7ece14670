#!/usr/bin/env python3
"""Runs the floor program, torve and the peers that are installed in one run,
on the same generated inputs, and prints the README's performance table
(Markdown) with the ratios between them.

    tools/performance_table.py [--build build-bench] [--floor PROGRAM] [--quick]

    tools/performance_table.py                     # builds build-bench if needed
    tools/performance_table.py --floor build-bench/benchmarks/batch_floor
    tools/performance_table.py --quick             # smaller inputs, one run each

The build directory is a Release build (configured as the README's Benchmarks
section says when it does not exist; `cmake --build` brings torve up to date).
The floor program is the minimal `std::from_chars` filter (tools/batch_floor.cpp,
target torve_batch_floor, built with torve where the tree has it): it reads
the batch input on stdin and writes one number a row; without --floor the
build's torve_batch_floor, else the first executable named *floor* in the
build directory is taken, and without one its row is left out. The peers are pandas (python3 -c, one thread) and DuckDB
(its Python module or `duckdb` program, one thread); each is skipped when it
is not installed. They read the same CSV, work out a two-block energy charge,
a demand charge and tax per row in cents and write one CSV row per row.

Every input is written to a temporary directory first and read from a file, so
the generator is never the bound; each figure is the best wall time of the
runs (--runs, default 3), output to /dev/null. The machine may be shared:
compare the ratios, which come from one run, rather than the rates.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

LONG_RUN = 10.0
FLOOR_TARGET = "torve_batch_floor"
TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)

import batch_timing  # noqa: E402
import impact_timing  # noqa: E402
import meter_timing  # noqa: E402

PANDAS_JOB = r"""
import sys
import pandas as pd
rows = pd.read_csv(sys.argv[1], dtype={"customer": str, "period": str})
energy = rows["energy_kwh"]
first = energy.clip(upper=200 * rows["demand_kw"])
cents = (2500 + 850 * rows["demand_kw"] + 7.2 * first + 5.1 * (energy - first)).round()
cents = (cents * (1 + rows["tax_percent"] / 100)).round().astype("int64")
out = pd.DataFrame({"customer": rows["customer"], "period": rows["period"], "cents": cents})
out.to_csv(sys.argv[2], index=False)
"""

DUCKDB_QUERY = """
SET threads = 1;
COPY (
  SELECT customer, period,
         CAST(round(round(2500 + 850 * demand_kw + 7.2 * least(energy_kwh, 200 * demand_kw)
                          + 5.1 * greatest(energy_kwh - 200 * demand_kw, 0))
                    * (1 + tax_percent / 100)) AS BIGINT) AS cents
  FROM read_csv('{input}', header = true,
                columns = {{'customer': 'VARCHAR', 'period': 'VARCHAR', 'demand_kw': 'DOUBLE',
                           'energy_kwh': 'DOUBLE', 'rkva': 'DOUBLE', 'tax_percent': 'DOUBLE',
                           'hours': 'VARCHAR', 'rate': 'VARCHAR', 'method': 'VARCHAR'}})
) TO '{output}' (HEADER, DELIMITER ',');
"""


# How a reference is named in the ratio column; the -j 4 runs are given as
# their speed-up instead.
LABELS = {"floor": "the floor", "batch1": "`batch -j 1`", "impact1": "`impact -j 1`",
          "meter_csv": "`meter` CSV"}
SCALING = ("batch4", "impact4")


def write_batch_csv(path, rows):
    with open(path, "wb") as out:
        batch_timing.feed(out, rows)


def write_batch_jsonl(csv_path, path):
    with open(csv_path, encoding="utf-8") as rows, open(path, "w", encoding="utf-8") as out:
        names = rows.readline().rstrip("\n").split(",")
        for line in rows:
            cells = line.rstrip("\n").split(",")
            out.write(json.dumps({n: (c if c != "" else None) for n, c in zip(names, cells)},
                                 separators=(",", ":")) + "\n")


def write_meter(path, meters, days, kind):
    with open(path, "wb") as out:
        meter_timing.feed(out, meters, days, kind)


def write_impact(path, rows):
    with open(path, "wb") as out:
        impact_timing.feed(out, rows, 12)


def best_time(command, stdin_path, runs, statuses=(0,)):
    """The best wall time of up to runs runs; a run of over LONG_RUN seconds is
    not repeated."""
    best = None
    for _ in range(runs):
        if best is not None and best > LONG_RUN:
            break
        with open(stdin_path, "rb") as source, open(os.devnull, "wb") as sink:
            start = time.monotonic()
            done = subprocess.run(command, stdin=source, stdout=sink, stderr=subprocess.PIPE)
            elapsed = time.monotonic() - start
        if done.returncode not in statuses:
            sys.exit(f"{' '.join(command)} ended with status {done.returncode}:\n"
                     f"{done.stderr.decode(errors='replace')[:2000]}")
        best = elapsed if best is None else min(best, elapsed)
    return best


def find_floor(build, given):
    if given:
        return given
    named = os.path.join(build, FLOOR_TARGET)
    if os.access(named, os.X_OK):
        return named
    for path in sorted(glob.glob(os.path.join(build, "**", "*floor*"), recursive=True)):
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    return None


def python_with(module):
    """The first Python that imports module: this one, or the system's (Debian's
    python3-pandas is not seen by a virtual environment's Python)."""
    for python in dict.fromkeys([sys.executable, shutil.which("python3"), "/usr/bin/python3"]):
        if python and os.path.exists(python):
            probe = subprocess.run([python, "-c", f"import {module}"], capture_output=True)
            if probe.returncode == 0:
                return python
    return None


def duckdb_command(input_path, output_path):
    query = DUCKDB_QUERY.format(input=input_path, output=output_path)
    python = python_with("duckdb")
    if python:
        return [python, "-c", f"import duckdb; duckdb.connect().execute({query!r})"]
    program = shutil.which("duckdb")
    return [program, "-c", query] if program else None


def pandas_command(input_path, output_path):
    python = python_with("pandas")
    return [python, "-c", PANDAS_JOB, input_path, output_path] if python else None


def build_torve(build):
    if not os.path.isdir(build):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DTORVE_BENCHMARKS=ON", "-DTORVE_TESTS=OFF"], check=True,
                       capture_output=True)
    done = subprocess.run(["cmake", "--build", build, "-j4", "--target", "torve"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"building torve in {build} failed:\n{done.stdout[-3000:]}{done.stderr[-3000:]}")
    # The floor program's target, where this tree has it.
    subprocess.run(["cmake", "--build", build, "--target", FLOOR_TARGET], capture_output=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--floor", help="the from_chars floor program")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--rows", type=int, default=2000000, help="batch and impact rows")
    parser.add_argument("--meters", type=int, default=100, help="meters of a year (CSV)")
    parser.add_argument("--espi-meters", type=int, default=10, help="meters of a year (ESPI)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--quick", action="store_true",
                        help="a fifth of the inputs, one run each (for CI)")
    parser.add_argument("--no-build", action="store_true", help="use the build as it is")
    options = parser.parse_args()
    if options.quick:
        options.rows //= 5
        options.meters //= 5
        options.espi_meters = max(1, options.espi_meters // 5)
        options.runs = 1
    if not options.no_build:
        build_torve(options.build)
    torve = os.path.join(options.build, "torve")
    floor = find_floor(options.build, options.floor)
    data = options.data
    proposed = os.path.join(data, "proposed")
    days = 365
    meter_readings = options.meters * days * meter_timing.READINGS_PER_DAY
    espi_readings = options.espi_meters * days * meter_timing.READINGS_PER_DAY

    table = []  # (what, count, unit, seconds, reference name or None)
    seconds = {}

    with tempfile.TemporaryDirectory(prefix="torve-performance-") as work:
        batch_csv = os.path.join(work, "rows.csv")
        batch_jsonl = os.path.join(work, "rows.jsonl")
        meter_csv = os.path.join(work, "meters.csv")
        meter_espi = os.path.join(work, "meters.xml")
        impact_csv = os.path.join(work, "customers.csv")
        peer_out = os.path.join(work, "peer-out.csv")
        write_batch_csv(batch_csv, options.rows)
        write_batch_jsonl(batch_csv, batch_jsonl)
        write_meter(meter_csv, options.meters, days, "csv")
        write_meter(meter_espi, options.espi_meters, days, "espi")
        write_impact(impact_csv, options.rows)

        def measure(key, what, command, stdin_path, count, unit, reference, statuses=(0,)):
            seconds[key] = best_time(command, stdin_path, options.runs, statuses)
            table.append((key, what, count, unit, reference))

        rows = options.rows
        if floor:
            measure("floor", "floor: `from_chars` filter, one number a row", [floor], batch_csv,
                    rows, "rows", None)
        batch = [torve, "batch", "--dir", data]
        measure("batch1", "`torve batch` CSV, `-j 1`", batch + ["-j", "1", "-"], batch_csv, rows,
                "rows", "floor" if floor else None)
        measure("batch4", "`torve batch` CSV, `-j 4`", batch + ["-j", "4", "-"], batch_csv, rows,
                "rows", "batch1")
        measure("compare", "`torve batch --compare`, `-j 1`",
                batch + ["--compare", "-j", "1", "-"], batch_csv, rows, "rows", "batch1")
        measure("jsonl_out", "`torve batch`, CSV in, JSON Lines out, `-j 1`",
                batch + ["--format", "jsonl", "-j", "1", "-"], batch_csv, rows, "rows", "batch1")
        measure("jsonl_in", "`torve batch`, JSON Lines in, CSV out, `-j 1`",
                batch + ["--input-format", "jsonl", "-j", "1", "-"], batch_jsonl, rows, "rows",
                "batch1")
        impact = [torve, "impact", "--dir", data, "--proposed", proposed]
        measure("impact1", "`torve impact`, `-j 1` (two bills a row)", impact + ["-j", "1", "-"],
                impact_csv, rows, "rows", "batch1")
        measure("impact4", "`torve impact`, `-j 4`", impact + ["-j", "4", "-"], impact_csv, rows,
                "rows", "impact1")
        meter = [torve, "meter", "--tz", "UTC", "-"]
        # A year from 2026-01-01 UTC leaves its last period short: refused rows, status 3.
        measure("meter_csv", f"`torve meter` CSV, {options.meters} meters x a year", meter,
                meter_csv, meter_readings, "readings", None, (0, 3))
        measure("meter_espi", f"`torve meter` ESPI XML, {options.espi_meters} meters x a year",
                meter, meter_espi, espi_readings, "readings", "meter_csv", (0, 3))
        pandas = pandas_command(batch_csv, peer_out)
        if pandas:
            measure("pandas", "peer: pandas, one thread", pandas, batch_csv, rows, "rows",
                    "batch1")
        duckdb = duckdb_command(batch_csv, peer_out)
        if duckdb:
            measure("duckdb", "peer: DuckDB, one thread", duckdb, batch_csv, rows, "rows",
                    "batch1")

    rates = {key: count / seconds[key] for key, _, count, _, _ in table}
    print("| run | per second | time | ratio |")
    print("|---|---|---|---|")
    for key, what, count, unit, reference in table:
        if reference is None:
            ratio = "the reference" if key == "floor" else ""
        elif key in SCALING:
            ratio = f"{rates[key] / rates[reference]:.2f}x the speed of `-j 1`"
        else:
            ratio = f"{rates[reference] / rates[key]:.2f}x the time a {unit[:-1]} of {LABELS[reference]}"
        print(f"| {what} | {rates[key]:,.0f} {unit} | {seconds[key]:.3f} s | {ratio} |")
    missing = [name for name, found in (("floor program", floor), ("pandas", pandas),
                                        ("DuckDB", duckdb)) if not found]
    print()
    print(f"{rows:,} batch and impact rows; best of {options.runs} run(s); "
          f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the end"
          + (f"; not installed or not found: {', '.join(missing)}" if missing else "") + ".")


if __name__ == "__main__":
    main()
