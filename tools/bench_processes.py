#!/usr/bin/env python3
"""Runs benchmarks in several processes, each with address-space layout
randomisation off (setarch -R), and reports every benchmark's median time
per process and across them. A bill takes microseconds, and how fast one
process computes it depends on where it landed in memory; the spread across
processes shows how much.

    tools/bench_processes.py build-bench/benchmarks/torve_benchmarks \\
        [--processes 5] [--filter "ComputeBill|Keystroke|Present"]
"""
import argparse
import json
import platform
import statistics
import subprocess


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--processes", type=int, default=5)
    parser.add_argument("--filter", default="ComputeBill|Keystroke|Present")
    options = parser.parse_args()
    times = {}
    for _ in range(options.processes):
        run = subprocess.run(
            ["setarch", platform.machine(), "-R", options.binary,
             f"--benchmark_filter={options.filter}", "--benchmark_format=json",
             "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
            check=True, capture_output=True, text=True)
        for result in json.loads(run.stdout)["benchmarks"]:
            if result.get("aggregate_name") == "median":
                times.setdefault(result["run_name"], []).append(result["cpu_time"])
    print(f"{'benchmark':52} {'fastest':>10} {'median':>10} {'slowest':>10}  (CPU ns, "
          f"{options.processes} processes)")
    for name, values in times.items():
        print(f"{name:52} {min(values):10.0f} {statistics.median(values):10.0f} "
              f"{max(values):10.0f}")


if __name__ == "__main__":
    main()
