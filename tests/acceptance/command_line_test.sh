#!/usr/bin/env bash
# The real binary with arguments is the command line: no terminal needed (its
# input is /dev/null and its output a file), results on stdout, messages on
# stderr, and the exit status of each kind of outcome.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$TEST_SCRATCH/data"
mkdir -p "$data"
cp "$(realpath "$2")"/data/*.DAT "$data"/
out="$TEST_SCRATCH/out"
err="$TEST_SCRATCH/err"

# run status arguments...: runs torve without a terminal and checks its status.
run() {
  local expected="$1"
  shift
  "$torve" "$@" </dev/null >"$out" 2>"$err"
  local status=$?
  [ "$status" -eq "$expected" ] || { echo "status $status, expected $expected" >&2; return 1; }
}

version() { run 0 --version && [ "$(cat "$out")" = "torve 1.01" ] && [ ! -s "$err" ]; }
check "--version prints the version on stdout" version

quote() {
  run 0 quote --dir "$data" --demand 250 --energy 50000 --rkva 5 --tax 6 --format json &&
    grep -q '"total": 5483.36' "$out" && grep -q '"schema_version": 1' "$out" && [ ! -s "$err" ]
}
check "quote gives the worksheet's Medium bill as JSON, without a terminal" quote

bad_number() {
  run 2 quote --dir "$data" --demand abc && [ ! -s "$out" ] &&
    grep -q "a number was expected" "$err"
}
check "a demand that is not a number is bad usage, said on stderr" bad_number

no_family() { run 1 quote --dir "$TEST_SCRATCH" && grep -q "no FIL\*.DAT files found" "$err"; }
check "a directory without a family is a failure" no_family

table_file() {
  run 0 curve --dir "$data" --demand 250 -o "$TEST_SCRATCH/kw250" && [ ! -s "$out" ] &&
    [ "$(head -c 11 "$TEST_SCRATCH/kw250")" = "$(printf '"KW=",250\r\n')" ]
}
check "curve -o writes the average-cost table to the file" table_file

svg_picture() {
  run 0 curve --dir "$data" --demand 250 --format svg -o "$TEST_SCRATCH/kw250.svg" &&
    [ ! -s "$err" ] && grep -q "<svg" "$TEST_SCRATCH/kw250.svg"
}
check "curve --format svg draws the chart with the pictures module beside the program" svg_picture

# A copy of the program alone in a folder: pictures and PDF documents fail,
# naming the module; the rest works as ever.
without_the_pictures_module() {
  mkdir -p "$TEST_SCRATCH/alone"
  cp "$torve" "$TEST_SCRATCH/alone/torve"
  local torve="$TEST_SCRATCH/alone/torve"
  run 1 curve --dir "$data" --demand 250 --format svg -o "$TEST_SCRATCH/alone.svg" &&
    grep -q "^torve curve: cannot load $TEST_SCRATCH/alone/libtorve_pictures.so" "$err" &&
    [ ! -s "$TEST_SCRATCH/alone.svg" ] &&
    run 1 quote --dir "$data" --demand 250 --energy 50000 --format pdf &&
    grep -q "^torve quote: cannot load .*libtorve_pictures.so" "$err" && [ ! -s "$out" ] &&
    run 0 quote --dir "$data" --demand 250 --energy 50000 --format json &&
    grep -q '"total"' "$out"
}
check "without the pictures module pictures fail on stderr, the rest works" \
  without_the_pictures_module

finish
