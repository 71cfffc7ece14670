#!/usr/bin/env bash
# torve batch as a filter behind a pipe and torve check on a family: the real
# binary, rows generated on the fly, the output compared byte for byte
# between one thread and four.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$TEST_SCRATCH/data"
mkdir -p "$data"
cp "$(realpath "$2")"/data/*.DAT "$data"/

# rows count: a header and count rows of every rate's size, every 97th bad.
rows() {
  printf 'customer,period,demand_kw,energy_kwh,rkva,tax_percent,hours,rate,method\r\n'
  awk -v count="$1" 'BEGIN {
    split("5 20 31 250 510 900 12000", demand, " ")
    for (i = 0; i < count; i++) {
      d = demand[i % 7 + 1]
      energy = (i % 97 == 0) ? "n/a" : d * (i % 650)
      printf "\"Customer %d, Ltd\",2026-%02d,%d,%s,0,6,,,\r\n", i % 41, i % 12 + 1, d, energy
    }
  }'
}

threads_alike() {
  rows 20000 | "$torve" batch --dir "$data" -j 1 - >"$TEST_SCRATCH/one" 2>"$TEST_SCRATCH/one.err"
  [ $? -eq 3 ] || return 1
  rows 20000 | "$torve" batch --dir "$data" -j 4 - >"$TEST_SCRATCH/four" 2>"$TEST_SCRATCH/four.err"
  [ $? -eq 3 ] || return 1
  [ "$(wc -l <"$TEST_SCRATCH/one")" -eq 20001 ] &&
    [ "$(wc -l <"$TEST_SCRATCH/one.err")" -eq 207 ] &&
    cmp -s "$TEST_SCRATCH/one" "$TEST_SCRATCH/four" &&
    cmp -s "$TEST_SCRATCH/one.err" "$TEST_SCRATCH/four.err" &&
    grep -q '^2,"Customer 0, Ltd",2026-01,,.*,refused,energy_kwh .n/a.: a number was expected$' \
      "$TEST_SCRATCH/one"
}
check "batch through a pipe: every row answered, refused ones too; -j 4 writes what -j 1 writes" \
  threads_alike

summary_of_a_pipe() {
  rows 2000 | "$torve" batch --dir "$data" --summary - >"$TEST_SCRATCH/summary" 2>/dev/null
  [ $? -eq 3 ] && [ "$(wc -l <"$TEST_SCRATCH/summary")" -eq 42 ]
}
check "batch --summary gives one row per customer" summary_of_a_pipe

# No input aborts the process (no status above 128, no core): each is a failure with its reason.
bad_inputs_are_failures() {
  "$torve" batch --dir "$data" "$data" >/dev/null 2>"$TEST_SCRATCH/directory.err"
  [ $? -eq 1 ] && grep -qx "torve batch: $data: Is a directory" "$TEST_SCRATCH/directory.err" ||
    return 1
  "$torve" batch --dir "$data" /dev/zero >/dev/null 2>"$TEST_SCRATCH/zero.err"
  [ $? -eq 1 ] && grep -qx "torve batch: line 1: a record runs over 1 MiB" "$TEST_SCRATCH/zero.err" ||
    return 1
  { printf 'customer,"period,'; head -c 1200000 /dev/zero | tr '\0' x; } |
    "$torve" batch --dir "$data" - >/dev/null 2>"$TEST_SCRATCH/header.err"
  [ $? -eq 1 ] &&
    grep -qx 'torve batch: line 1: a record runs over 1 MiB; is a quoted field left open?' \
      "$TEST_SCRATCH/header.err" || return 1
  head -c 1200000 /dev/zero | tr '\0' x |
    "$torve" batch --dir "$data" --input-format jsonl - >/dev/null 2>/dev/null
  [ $? -eq 1 ]
}
check "batch: a directory, /dev/zero, a header or JSON line over 1 MiB fail with status 1" \
  bad_inputs_are_failures

# The first failed write of the rows ends the run: the rest of the input is never read.
a_full_output_stops_the_run() {
  rows 100 | "$torve" batch --dir "$data" - >/dev/full 2>"$TEST_SCRATCH/full.err"
  [ $? -eq 1 ] &&
    grep -qx 'torve batch: the output cannot be written: No space left on device' \
      "$TEST_SCRATCH/full.err" || return 1
  local statuses
  rows 3000000 | "$torve" batch --dir "$data" -j 2 - >/dev/full 2>/dev/null
  statuses="${PIPESTATUS[*]}"
  # The generator is cut off by the closed pipe long before its end.
  [ "${statuses#* }" = 1 ] && [ "${statuses%% *}" != 0 ]
}
check "batch into a full disk: status 1 with the reason, and the input is left unread" \
  a_full_output_stops_the_run

# With fewer threads to be had than asked for (ulimit -u), batch runs on those it has.
threads_that_cannot_be_started() {
  local nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! "${nobody[@]}" test -x "$torve"; then
    echo "  (skipped: needs root to run as nobody under ulimit -u)"
    return 0
  fi
  local readable
  readable="$(mktemp -d /tmp/torve-threads.XXXXXX)"
  chmod 755 "$readable"
  cp -r "$data" "$readable/data"
  rows 20000 >"$readable/rows.csv"
  chmod -R a+rX "$readable"
  "$torve" batch --dir "$readable/data" -j 1 "$readable/rows.csv" >"$TEST_SCRATCH/threads.one" 2>/dev/null
  "${nobody[@]}" bash -c 'ulimit -u 3; "$1" batch --dir "$2/data" -j 16 "$2/rows.csv"' _ \
    "$torve" "$readable" >"$TEST_SCRATCH/threads.few" 2>/dev/null
  local status=$?
  rm -rf "$readable"
  [ $status -eq 3 ] && cmp -s "$TEST_SCRATCH/threads.one" "$TEST_SCRATCH/threads.few"
}
check "batch -j 16 under ulimit -u 3 gives the rows of -j 1" threads_that_cannot_be_started

checks_the_family() {
  "$torve" check "$data" >"$TEST_SCRATCH/sound" 2>&1 || return 1
  [ "$(cat "$TEST_SCRATCH/sound")" = "FILZR.DAT: sound" ] || return 1
  sed -i 's/0\.0185/0.0l85/' "$data/FCR2026.DAT"
  "$torve" check "$data" >"$TEST_SCRATCH/damaged" 2>&1
  [ $? -eq 1 ] &&
    grep -qx "FCR2026.DAT line 2, field 3: a number was expected, found '0.0l85'" \
      "$TEST_SCRATCH/damaged"
}
check "check: the sample family is sound, a mistyped fuel rate is named with its place" \
  checks_the_family

finish
