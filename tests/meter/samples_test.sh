#!/usr/bin/env bash
# The generator's sample files in every layout give the determinants the
# generator computed itself; `torve meter --summary` is byte for byte
# `torve meter | torve batch --summary -`.
set -uo pipefail
torve=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

python3 "$source_dir/tools/make_meter_samples.py" "$work" || { echo "FAIL: the generator"; exit 1; }

# compare OUTPUT METER WINDOW ROLLING REACTIVE RECEIVED: every row against expected.csv.
compare() {
  python3 - "$work/expected.csv" "$@" <<'PY'
import csv, sys
expected_path, output, meter, window, rolling, reactive, received = sys.argv[1:]
want = {r["period"]: r for r in csv.DictReader(open(expected_path))
        if r["meter"] == meter and r["window"] == window and r["rolling"] == rolling}
got = list(csv.DictReader(open(output)))
problems = []
if [r["period"] for r in got] != sorted(want):
    problems.append("periods %s, expected %s" % ([r["period"] for r in got], sorted(want)))
for row in got:
    w = want.get(row["period"])
    if w is None:
        continue
    checks = [("peak_kw", w["peak_kw"]), ("peak_start", w["peak_start"]),
              ("delivered_kwh", w["delivered_kwh"]), ("hours", w["hours"]),
              ("intervals_expected", w["intervals_expected"]),
              ("intervals_present", w["intervals_present"]), ("gaps", w["gaps"]),
              ("duplicates_equal", w["duplicates_equal"]),
              ("duplicates_conflicting", w["duplicates_conflicting"]),
              ("received_kwh", w["received_kwh"] if received == "1" else "0.000"),
              ("peak_kvar", w["peak_kvar"] if reactive == "1" else "0.000"),
              ("rkva", w["rkva_at_0.90"] if reactive == "1" else "0"),
              ("meter_status", "ok")]
    for column, value in checks:
        if row[column] != value:
            problems.append("%s %s: %s is %r, expected %r" % (meter, row["period"], column, row[column], value))
for p in problems[:10]:
    print("  " + p)
sys.exit(1 if problems else 0)
PY
}

run_case() {  # METER ZONE WINDOW ROLLING FILE REACTIVE RECEIVED [options]
  local meter=$1 zone=$2 window=$3 rolling=$4 file=$5 reactive=$6 received=$7
  shift 7
  local roll=()
  [ "$rolling" = 1 ] && roll=(--rolling)
  local name="$file window $window rolling $rolling $*"
  "$torve" meter "$work/$file" --demand-window "$window" "${roll[@]}" --pf-allowance 0.90 \
    --min-coverage 0 "$@" >"$work/out.csv" 2>"$work/err.txt"
  local status=$?
  [ "$status" = 0 ] || { fail "$name: status $status: $(head -3 "$work/err.txt")"; return; }
  compare "$work/out.csv" "$meter" "$window" "$rolling" "$reactive" "$received" ||
    fail "$name: determinants differ from the generator's"
}

for rolling in 0 1; do
  for window in 15 30 60; do
    run_case US-1 America/New_York "$window" "$rolling" US-1.xml 1 1
  done
  run_case US-1 America/New_York 15 "$rolling" US-1.csv 1 1 --tz America/New_York
  run_case US-1 America/New_York 15 "$rolling" US-1_export.csv 0 0 --tz America/New_York
  run_case US-1 America/New_York 15 "$rolling" US-1_import_export.csv 0 1 --tz America/New_York
  for window in 5 15; do
    run_case EU-1 Europe/Berlin "$window" "$rolling" EU-1.xml 0 0
    run_case EU-1 Europe/Berlin "$window" "$rolling" EU-1.csv 0 0 --tz Europe/Berlin
    run_case EU-1 Europe/Berlin "$window" "$rolling" EU-1_export.csv 0 0 --tz Europe/Berlin
  done
done

# ESPI with --tz gives what its own LocalTimeParameters give.
"$torve" meter "$work/US-1.xml" >"$work/own.csv" 2>/dev/null
"$torve" meter "$work/US-1.xml" --tz America/New_York >"$work/tz.csv" 2>/dev/null
cmp -s "$work/own.csv" "$work/tz.csv" || fail "ESPI's LocalTimeParameters and --tz disagree"

# The damaged June is refused by default (coverage below 100 %), status 3.
"$torve" meter "$work/EU-1.csv" --tz Europe/Berlin >"$work/eu.csv" 2>"$work/err.txt"
status=$?
[ "$status" = 3 ] || fail "EU-1 with a damaged June: status $status, expected 3"
grep -q '^EU-1,2024-06,,,,,720,.*,refused,coverage 99\.' "$work/eu.csv" ||
  fail "June is not refused for its coverage: $(grep 2024-06 "$work/eu.csv")"
grep -q 'meter EU-1 period 2024-06: coverage' "$work/err.txt" || fail "no message names June"

# --net: energy_kwh is the rounded net of received energy, and the row says so.
"$torve" meter "$work/US-1.csv" --tz America/New_York --net >"$work/net.csv" 2>/dev/null
python3 - "$work/expected.csv" "$work/net.csv" <<'PY' || fail "--net energy differs from the generator's"
import csv, sys
want = {r["period"]: r for r in csv.DictReader(open(sys.argv[1]))
        if r["meter"] == "US-1" and r["window"] == "15" and r["rolling"] == "0"}
bad = 0
for row in csv.DictReader(open(sys.argv[2])):
    kwh = float(want[row["period"]]["net_kwh"])
    if int(row["energy_kwh"]) != int(kwh + 0.5) or row["energy_basis"] != "net of received":
        print("  %s: %s %s" % (row["period"], row["energy_kwh"], row["energy_basis"])); bad += 1
sys.exit(1 if bad else 0)
PY

# One step and the pipe agree byte for byte, for every layout of the same meter.
for file in US-1.xml US-1.csv US-1_import_export.csv EU-1.xml EU-1_export.csv; do
  zone=America/New_York
  case $file in EU-*) zone=Europe/Berlin ;; esac
  "$torve" meter "$work/$file" --tz "$zone" --dir "$source_dir/data" --summary >"$work/one.csv" 2>/dev/null
  one=$?
  "$torve" meter "$work/$file" --tz "$zone" 2>/dev/null |
    "$torve" batch --dir "$source_dir/data" --summary - >"$work/pipe.csv" 2>/dev/null
  pipe=$?
  cmp -s "$work/one.csv" "$work/pipe.csv" || fail "$file: --summary and the pipe differ"
  [ "$one" = "$pipe" ] || fail "$file: --summary status $one, the pipe's $pipe"
done
# -j over files keeps their order.
"$torve" meter "$work/US-1.xml" "$work/EU-1.csv" "$work/US-1.csv" --tz America/New_York -j 3 \
  --min-coverage 0 >"$work/j3.csv" 2>/dev/null
"$torve" meter "$work/US-1.xml" "$work/EU-1.csv" "$work/US-1.csv" --tz America/New_York -j 1 \
  --min-coverage 0 >"$work/j1.csv" 2>/dev/null
cmp -s "$work/j1.csv" "$work/j3.csv" || fail "-j 3 differs from -j 1"

[ "$failures" = 0 ] && echo "PASS: meter samples" || exit 1
