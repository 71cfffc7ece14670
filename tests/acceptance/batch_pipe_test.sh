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
