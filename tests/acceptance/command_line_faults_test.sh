#!/usr/bin/env bash
# Faults of the command line that only the real process shows: output that
# cannot be written (a full disk, a closed stdout), data files that are
# damaged or missing, directories that cannot be listed.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$TEST_SCRATCH/data"
mkdir -p "$data"
cp "$(realpath "$2")"/data/*.DAT "$data"/
err="$TEST_SCRATCH/err"

# Every kind of output, to a full disk and to a closed stdout: status 1 with a
# message, never 0.
lost_output() {
  local failures=0 arguments
  while IFS= read -r arguments; do
    # shellcheck disable=SC2086
    "$torve" $arguments </dev/null >/dev/full 2>"$err"
    local full=$?
    # shellcheck disable=SC2086
    "$torve" $arguments </dev/null >&- 2>>"$err"
    local closed=$?
    if [ "$full" != 1 ] || [ "$closed" != 1 ] || ! grep -q "cannot be written\|cannot write" "$err"; then
      echo "  torve $arguments: status $full to /dev/full, $closed closed: $(cat "$err")" >&2
      failures=$((failures + 1))
    fi
  done <<CASES
check $data
--help
--version
quote --help
quote --dir $data --demand 100 --energy 5000
compare --dir $data --demand 100 --energy 5000
curve --dir $data --demand 100
CASES
  ((failures == 0))
}
check "a failed write of any output is status 1" lost_output

damaged_file() {
  local broken="$TEST_SCRATCH/broken"
  mkdir -p "$broken" && cp "$data"/*.DAT "$broken"/ &&
    head -c 50 "$data/ZRMEDIUM.DAT" >"$broken/ZRMEDIUM.DAT" || return 1
  local command
  for command in quote compare; do
    "$torve" "$command" --dir "$broken" --demand 100 </dev/null >/dev/null 2>"$err"
    [ $? = 1 ] && grep -q "ZRMEDIUM.DAT: a data file is damaged" "$err" ||
      { echo "  $command: $(cat "$err")" >&2; return 1; }
  done
}
check "quote and compare name the damaged data file" damaged_file

# As another user than root, whom no mode stops.
as_nobody() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
unlistable_directory() {
  local closed="$TEST_SCRATCH/closed"
  mkdir -p "$closed" && cp "$data"/*.DAT "$closed"/ && chmod 755 "$TEST_SCRATCH" || return 1
  chmod 311 "$closed"
  local command status=0
  for command in "quote --dir $closed" "check $closed"; do
    # shellcheck disable=SC2086
    as_nobody "$torve" $command </dev/null >/dev/null 2>"$err"
    local got=$?
    [ $got = 1 ] && grep -q "cannot be listed" "$err" ||
      { echo "  $command: status $got: $(cat "$err")" >&2; status=1; }
  done
  chmod 755 "$closed"
  return $status
}
if command -v setpriv >/dev/null || [ "$(id -u)" != 0 ]; then
  check "a directory that cannot be listed says so" unlistable_directory
fi

# -o replaces a file only with a complete output: past `ulimit -f` the old
# table stays whole (not 1,024 bytes of PDF), and the failure is status 1.
file_size_limit() {
  local target="$TEST_SCRATCH/table.pdf"
  printf 'a good table\n' >"$target"
  (ulimit -f 1; exec "$torve" curve --dir "$data" --demand 250 --format pdf -o "$target") \
    </dev/null >/dev/null 2>"$err"
  local status=$?
  [ $status = 1 ] && [ "$(cat "$target")" = "a good table" ] && grep -q "disk full" "$err" &&
    ! compgen -G "$TEST_SCRATCH/.table.pdf.*" >/dev/null ||
    { echo "  status $status: $(cat "$err"); $(ls -a "$TEST_SCRATCH")" >&2; return 1; }
}
check "-o past the file size limit keeps the old file" file_size_limit

# A FIFO that nobody reads is given up after a while, not waited on for ever;
# one with a reader gets the rows.
fifo_output() {
  local fifo="$TEST_SCRATCH/rows.fifo"
  mkfifo "$fifo" || return 1
  timeout 30 "$torve" quote --dir "$data" --demand 100 -o "$fifo" </dev/null >/dev/null 2>"$err"
  local status=$?
  [ $status = 1 ] && grep -q "device timeout" "$err" ||
    { echo "  no reader: status $status: $(cat "$err")" >&2; return 1; }
  cat "$fifo" >"$TEST_SCRATCH/from-fifo" &
  local reader=$!
  printf 'customer,period,demand_kw,energy_kwh,rkva\nA,1,100,999,0\n' |
    timeout 30 "$torve" batch --dir "$data" -o "$fifo" - >/dev/null 2>"$err"
  status=$?
  wait $reader
  [ $status = 0 ] && grep -q "^2,A,1,ZR,2,Medium" "$TEST_SCRATCH/from-fifo" ||
    { echo "  with a reader: status $status: $(cat "$err")" >&2; return 1; }
}
check "-o to a FIFO: written itself, with a bounded wait for its reader" fifo_output

# Invalid UTF-8 never aborts: from the user it is refused with a message,
# from the data files (code page 437) it is converted.
invalid_utf8() {
  local bytes="$TEST_SCRATCH/bytes" status
  mkdir -p "$bytes" && cp "$data"/*.DAT "$bytes"/ || return 1
  "$torve" quote --dir "$bytes" --customer $'\xff' --format json </dev/null >"$TEST_SCRATCH/out" 2>"$err"
  status=$?
  [ $status = 2 ] && grep -q "not valid UTF-8" "$err" ||
    { echo "  --customer: status $status: $(cat "$err")" >&2; return 1; }
  printf 'customer,period,demand_kw,energy_kwh,rkva\nCaf\xe9,1,100,999,0\nGood,1,100,999,0\n' |
    "$torve" batch --dir "$bytes" --format jsonl - >"$TEST_SCRATCH/out" 2>"$err"
  status=$?
  [ $status = 3 ] && grep -q '"customer":"Good"' "$TEST_SCRATCH/out" &&
    grep -q "line 2: customer: not valid UTF-8" "$err" ||
    { echo "  Latin-1 cell: status $status: $(cat "$err")" >&2; return 1; }
  # A CP437 byte in a rate name that check calls sound, and in the catalogue's name.
  sed -i 's/Small/Sm\x82ll/' "$bytes/ZRSMALL.DAT"
  mv "$bytes/FILZR.DAT" "$bytes/FIL"$'\xff'".DAT"
  local format
  for format in json csv text; do
    "$torve" compare --dir "$bytes" --demand 20 --format "$format" </dev/null \
      >"$TEST_SCRATCH/out" 2>"$err"
    status=$?
    [ $status = 0 ] && grep -q "Sméll" "$TEST_SCRATCH/out" ||
      { echo "  CP437 name, $format: status $status: $(cat "$err")" >&2; return 1; }
  done
}
check "invalid UTF-8 is refused or converted, never an abort" invalid_utf8

# Control characters from outside reach the terminal visibly escaped: a
# customer name that would clear the screen, a batch cell with an escape
# sequence and one with a NUL, whose message is not cut there.
escaped_controls() {
  local out="$TEST_SCRATCH/out" status
  "$torve" quote --dir "$data" --demand 100 --energy 5000 --customer $'\e[2J' </dev/null \
    >"$out" 2>"$err"
  status=$?
  [ $status = 0 ] && grep -qF 'Customer:          \e[2J' "$out" && ! grep -q $'\e' "$out" ||
    { echo "  --customer: status $status: $(cat -v "$out" "$err")" >&2; return 1; }
  printf 'customer,period,demand_kw,energy_kwh,rkva\n"\e[2J",1,100,999,0\nNul,1,100,"5\0x",0\n' |
    "$torve" batch --dir "$data" - >"$out" 2>"$err"
  status=$?
  [ $status = 3 ] && grep -qF '2,\e[2J,1,ZR,' "$out" &&
    grep -qF "line 3: energy_kwh '5\\x00x': a number was expected" "$err" &&
    ! grep -q $'\e' "$out" "$err" ||
    { echo "  batch: status $status: $(cat -v "$out" "$err")" >&2; return 1; }
}
check "control characters from outside are written visibly escaped" escaped_controls

finish
