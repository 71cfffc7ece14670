#!/usr/bin/env bash
# Fault injection over the program's file writes: the real binary runs in tmux
# on a copy of the sample data; strace attaches just before the key that
# writes (F5: DEFAULT.DAT, F2: the report to TEMP.PRN, Ctrl+F4: the table
# kw250) and makes one system call fail (or kills the program in it). Each run
# must show the error window its errno stands for and go on at the worksheet,
# or absorb the fault and write the file in full; DEFAULT.DAT must stay byte
# for byte as it was unless a save of it succeeded, and no temporary file of
# a failed save may stay behind. Then the command line's -o (quote, curve,
# batch) under the same faults: the old target stays whole unless the run
# succeeds.
#
#   tools/fault_injection.sh [--quick | --long] TORVE_BINARY DATA_DIRECTORY
#
# --quick (the default, run by ctest): fourteen chosen faults, each with its one
# expected outcome, in about half a minute. --long (by hand): every errno on
# every call of each write path, the first three calls of each kind, and a
# kill in each; a few minutes. Exit 0 all passed, 1 a failure, 77 strace
# cannot trace here (no strace, or ptrace not allowed), 2 bad usage.
set -u
# LeakSanitizer cannot run under ptrace: in a sanitizer build the leak check
# would abort every traced run at its exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mode=quick
case "${1:-}" in
  --quick) shift ;;
  --long) mode=long; shift ;;
esac
if (($# != 2)); then
  echo "usage: $0 [--quick | --long] TORVE_BINARY DATA_DIRECTORY" >&2
  exit 2
fi
source "$(dirname "$0")/../tests/acceptance/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")"

if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: skipped" >&2
  exit 77
fi

# The window of each errno (as the program maps them), or "saved" when the
# program retries and the file is written in full.
headline_of() {
  case "$1" in
    ENOSPC | EDQUOT | EFBIG) echo "DISK FULL" ;;
    EIO) echo "DISK NOT READY" ;;
    EACCES | EPERM | EROFS) echo "PERMISSION DENIED" ;;
    EINTR) echo "saved" ;;
    *) echo "MISCELLANEOUS ERROR" ;;
  esac
}

# What each target writes, the key that writes it and the calls on its way.
target_file() {
  case "$1" in
    defaults) echo DEFAULT.DAT ;;
    report) echo TEMP.PRN ;;
    table) echo kw250 ;;
  esac
}
target_key() {
  case "$1" in
    defaults) echo F5 ;;
    report) echo F2 ;;
    table) echo C-F4 ;;
  esac
}
target_calls() {
  case "$1" in
    defaults) echo "openat fchmod write fsync linkat rename" ;;
    report | table) echo "openat write close" ;;
  esac
}

# Brings the program to the point where the target's key writes: a new
# customer name to save, the print menu in its file-name field, or a Medium
# bill of 250 kW. The report and the table already exist (from an earlier
# print), so that strace can follow their names from the start.
prepare() {
  case "$1" in
    defaults)
      send_text "Fault Test"
      send_keys Enter
      wait_for_text "> Fault Test"
      ;;
    report)
      printf 'an earlier report\r\n' >"$TORVE_WORK/TEMP.PRN"
      send_keys F2
      wait_for_text "PRINT MENU" || return 1
      send_keys Enter
      send_text F
      send_keys Enter
      wait_for_text "TEMP.PRN"
      ;;
    table)
      printf 'an earlier table\r\n' >"$TORVE_WORK/kw250"
      type_medium_bill
      ;;
  esac
}

# Waits until the program has stopped changing its target file.
wait_for_quiet() {
  local file="$1" before="" now
  for _ in $(seq 50); do
    now="$(stat -c '%s %Y' "$file" 2>/dev/null)"
    [ -n "$now" ] && [ "$now" = "$before" ] && return 0
    before="$now"
    sleep 0.1
  done
}

# traced pid: a tracer is attached to the process.
traced() { [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$1/status")" != 0 ]; }

# The headline of the error window on screen.
shown_headline() {
  local headline line
  line="$(row 14)"
  for headline in "DISK FULL" "DISK NOT READY" "PERMISSION DENIED" "BAD FILE NAME OR DIRECTORY" \
    "DAMAGED OR INCORRECT DATA FILE" "NOT ENOUGH MEMORY" "DEVICE UNAVAILABLE" "MISCELLANEOUS ERROR"; do
    [[ "$line" == *"$headline"* ]] && { echo "$headline"; return; }
  done
  echo "an unknown window"
}

# True once the target's file holds all it should: the new customer name in a
# whole DEFAULT.DAT, or the bytes of the fault-free run.
written_in_full() {
  case "$1" in
    defaults)
      grep -q "Fault Test" "$TORVE_WORK/DEFAULT.DAT" &&
        [ "$(tr -d '\r' <"$TORVE_WORK/DEFAULT.DAT" | wc -l)" = 7 ]
      ;;
    *) cmp -s "$TORVE_WORK/$(target_file "$1")" "$reference/$1" ;;
  esac
}

# The bytes a fault-free run writes for each target.
reference="$TEST_SCRATCH/reference"
mkdir -p "$reference"
write_reference() {
  local target="$1" file
  file="$(target_file "$target")"
  start_worksheet && prepare "$target" || return 1
  send_keys "$(target_key "$target")"
  sleep 0.5
  wait_for_quiet "$TORVE_WORK/$file"
  capture | grep -q "ERROR NUMBER" && { echo "a fault-free $target run failed" >&2; return 1; }
  cp "$TORVE_WORK/$file" "$reference/$target"
}

# run_case target call fault when expected
# fault: error=ERRNO or signal=KILL; expected: a headline, "saved", "killed",
# or "either" (the errno's window or a full write).
run_case() {
  local target="$1" call="$2" fault="$3" when="$4" expected="$5"
  local file key log="$TEST_SCRATCH/strace.log"
  file="$(target_file "$target")"
  key="$(target_key "$target")"
  start_worksheet && prepare "$target" || return 1
  local pid
  pid="$(program_pid)" || return 1
  local -a paths=()
  # The report and the table are followed by name; DEFAULT.DAT is written
  # through a nameless file, so there the call is counted from the key on.
  [ "$target" = defaults ] || paths=(-P "./$file")
  rm -f "$log"
  (cd "$TORVE_WORK" && exec strace -qq -y -o "$log" -p "$pid" "${paths[@]}" -e trace="$call" \
    -e inject="$call:$fault:when=$when" 2>/dev/null) &
  local tracer=$!
  wait_until "$WAIT_TIMEOUT" traced "$pid" || { echo "strace did not attach" >&2; return 1; }
  send_keys "$key"

  local outcome
  if [ "$fault" = signal=KILL ]; then
    wait_for_exit || return 1
    outcome=killed
  else
    local deadline=$((SECONDS + WAIT_TIMEOUT))
    outcome=""
    while [ -z "$outcome" ] && ((SECONDS <= deadline)); do
      if capture | grep -q "ERROR NUMBER"; then
        outcome=window
      elif written_in_full "$target"; then
        # A late failure (on close, say) may still bring a window.
        sleep 0.5
        capture | grep -q "ERROR NUMBER" && outcome=window || outcome=saved
      else
        sleep 0.05
      fi
    done
    if [ "$outcome" = window ]; then
      sleep 0.2
      outcome="$(shown_headline)"
    fi
  fi
  kill -INT "$tracer" 2>/dev/null
  wait "$tracer" 2>/dev/null

  local failures=0
  note() { echo "  $target $call $fault when=$when: $*" >&2; failures=$((failures + 1)); }
  # strace marks a failed call "(INJECTED)"; a kill leaves the call unfinished.
  local struck="INJECTED"
  [ "$fault" = signal=KILL ] && struck=") = ?"
  if ! grep -qF "$struck" "$log"; then
    # A call made fewer times than the count: nothing to judge but the file.
    [ "$expected" = either ] && [ "$outcome" = saved ] || note "the fault was never injected"
  elif [ "$target" = defaults ]; then
    # Its folder (listed, or the nameless file made in it), the nameless
    # file, the temporary name or DEFAULT.DAT itself.
    grep -F "$struck" "$log" | grep -qE 'DEFAULT\.DAT|\(deleted\)|\.tmp"|, "\.", ' ||
      note "the fault struck another file: $(grep -F "$struck" "$log")"
  fi
  case "$expected" in
    either)
      local window
      window="$(headline_of "${fault#error=}")"
      [ "$outcome" = saved ] || [ "$outcome" = "$window" ] ||
        note "outcome '$outcome', expected '$window' or a full write"
      ;;
    *) [ "$outcome" = "$expected" ] || note "outcome '$outcome', expected '$expected'" ;;
  esac
  if [ "$outcome" != killed ]; then
    if [ "$outcome" != saved ]; then
      # The error window goes with a key and the worksheet is back.
      send_keys Space
      wait_for_gone "ERROR NUMBER" && wait_for_text "Total Bill" || note "no worksheet after the window"
    fi
    [ ! -e "$TEST_SCRATCH/status" ] || note "the program ended ($(exit_status))"
  fi
  # DEFAULT.DAT: byte for byte as it was, unless a save of it went through
  # (killed, either is right, but nothing in between).
  if [ "$target" = defaults ] && [ "$outcome" = saved ]; then
    :
  elif [ "$target" = defaults ] && [ "$outcome" = killed ] && written_in_full defaults; then
    :
  else
    cmp -s "$TORVE_WORK/DEFAULT.DAT" "$data/DEFAULT.DAT" || note "DEFAULT.DAT changed"
  fi
  # A failed save leaves no temporary file (a kill between link and rename may:
  # the next save removes it once stale).
  if ! [ "$outcome" = killed ] || [ "$call" != rename ]; then
    compgen -G "$TORVE_WORK/.DEFAULT.DAT.*.tmp" >/dev/null &&
      note "temporary file left: $(ls -a "$TORVE_WORK" | grep '\.tmp$')"
  fi
  ((failures == 0)) || { show_screen >&2; return 1; }
}

for target in defaults report table; do
  check "fault-free $target" write_reference "$target"
done

if [ "$mode" = quick ]; then
  while read -r target call fault when expected; do
    check "$target: $call $fault" run_case "$target" "$call" "$fault" "$when" "$expected"
  done <<'CASES'
defaults write error=ENOSPC 1 DISK FULL
defaults fsync error=EIO 1 DISK NOT READY
defaults rename error=EACCES 1 PERMISSION DENIED
defaults write error=EINTR 1 saved
defaults rename error=EINTR 1 saved
defaults write signal=KILL 1 killed
report openat error=EACCES 1 PERMISSION DENIED
report write error=ENOSPC 1 DISK FULL
report write error=EIO 1 DISK NOT READY
report write error=EINTR 1 saved
report openat error=EINTR 1 saved
table write error=EFBIG 1 DISK FULL
table write error=EDQUOT 1 DISK FULL
table close error=EIO 1 DISK NOT READY
CASES
else
  for target in defaults report table; do
    for call in $(target_calls "$target"); do
      # DEFAULT.DAT makes each call once but for openat (the folder's listing,
      # the nameless file, the named one); the report and the table are
      # followed by name, so later counts reach nothing else.
      counts="1 2 3"
      [ "$target" = defaults ] && [ "$call" != openat ] && counts=1
      for when in $counts; do
        for errno in ENOSPC EDQUOT EFBIG EIO EACCES EROFS EINTR; do
          check "$target: $call error=$errno when=$when" \
            run_case "$target" "$call" "error=$errno" "$when" either
        done
      done
      check "$target: $call signal=KILL" run_case "$target" "$call" signal=KILL 1 killed
    done
  done
fi
# ---- The command line's -o: quote, curve and batch, run under strace ----
# Each run replaces an old target file; one system call on the output's way
# fails (or kills the program in it). The old target must stay whole unless
# the run succeeded, and then hold the fault-free bytes; a failure is status 1
# with a message; no temporary file stays (but after a kill past the link,
# which the next write removes once stale).
cli_scratch="$TEST_SCRATCH/cli"
mkdir -p "$cli_scratch"
batch_input="$cli_scratch/rows.csv"
{
  echo "customer,period,demand_kw,energy_kwh,rkva,tax_percent"
  for i in $(seq 2000); do echo "Customer $((i % 7)),2026-$((i % 12 + 1)),$((i % 900 + 5)),$((i * 37)),0,6"; done
} >"$batch_input"

# cli_command kind target: the command writing the target.
cli_command() {
  case "$1" in
    quote) echo "$torve quote --dir $data --demand 250 --energy 50000 --format pdf -o $2" ;;
    curve) echo "$torve curve --dir $data --demand 250 --format csv -o $2" ;;
    batch) echo "$torve batch --dir $data -j 1 --compare -o $2 $batch_input" ;;
  esac
}
cli_calls="openat write fsync linkat close rename"

# Whether two outputs are the same but for the PDF's creation time.
same_output() { cmp -s <(grep -av /CreationDate "$1") <(grep -av /CreationDate "$2"); }

# The count, among the command's calls of this kind, of the first that
# touches the output's folder (strace -y names every descriptor's file).
cli_call_index() {
  local kind="$1" call="$2" folder="$cli_scratch/$1" log="$cli_scratch/count.log"
  rm -rf "$folder" && mkdir -p "$folder" && echo "the old $kind" >"$folder/out"
  # shellcheck disable=SC2046
  strace -qq -y -o "$log" -e trace="$call" $(cli_command "$kind" "$folder/out") \
    </dev/null >/dev/null 2>&1
  grep -n "$folder/" "$log" | head -1 | cut -d: -f1
}

cli_reference() {
  local kind="$1" folder="$cli_scratch/reference"
  mkdir -p "$folder"
  # shellcheck disable=SC2046
  $(cli_command "$kind" "$folder/$kind") </dev/null >/dev/null 2>&1 && [ -s "$folder/$kind" ]
}

# cli_case kind call fault expected: expected "failed", "saved", "killed" or
# "either" (failed or saved).
cli_case() {
  local kind="$1" call="$2" fault="$3" expected="$4"
  local folder="$cli_scratch/$kind" when
  when="$(cli_call_index "$kind" "$call")"
  [ -n "$when" ] || { echo "  $kind: no $call reaches the output" >&2; return 1; }
  rm -rf "$folder" && mkdir -p "$folder" && echo "the old $kind" >"$folder/out"
  local log="$cli_scratch/strace.log" err="$cli_scratch/err"
  # shellcheck disable=SC2046
  # In a subshell of its own, so that the shell says nothing of a kill.
  (strace -qq -y -o "$log" -e trace="$call" -e inject="$call:$fault:when=$when" \
    $(cli_command "$kind" "$folder/out") </dev/null >/dev/null 2>"$err")
  local status=$? outcome
  case "$status" in
    0) outcome=saved ;;
    1) outcome=failed ;;
    137) outcome=killed ;;
    *) outcome="status $status" ;;
  esac
  local failures=0
  note() { echo "  $kind $call $fault when=$when: $*" >&2; failures=$((failures + 1)); }
  local struck="INJECTED"
  [ "$fault" = signal=KILL ] && struck=") = ?"
  grep -qF "$struck" "$log" || note "the fault was never injected"
  case "$expected" in
    either) [ "$outcome" = saved ] || [ "$outcome" = failed ] || note "outcome '$outcome'" ;;
    *) [ "$outcome" = "$expected" ] || note "outcome '$outcome', expected '$expected'" ;;
  esac
  [ "$outcome" != failed ] || [ -s "$err" ] || note "a failure without a message"
  if [ "$outcome" = saved ]; then
    same_output "$folder/out" "$cli_scratch/reference/$kind" || note "saved, but not the fault-free bytes"
  elif [ "$outcome" = killed ] && same_output "$folder/out" "$cli_scratch/reference/$kind"; then
    :
  else
    [ "$(cat "$folder/out")" = "the old $kind" ] || note "the old target was not kept whole"
  fi
  if [ "$outcome" != killed ] || [ "$call" != rename ]; then
    compgen -G "$folder/.out.*.tmp" >/dev/null && note "temporary file left: $(ls -a "$folder")"
  fi
  ((failures == 0))
}

for kind in quote curve batch; do
  check "fault-free $kind -o" cli_reference "$kind"
done
if [ "$mode" = quick ]; then
  while read -r kind call fault expected; do
    check "$kind -o: $call $fault" cli_case "$kind" "$call" "$fault" "$expected"
  done <<'CASES'
quote write error=ENOSPC failed
quote fsync error=EIO failed
quote rename error=EACCES failed
quote close error=EIO failed
quote write signal=KILL killed
curve write error=EFBIG failed
curve linkat error=ENOSPC failed
curve rename error=EINTR saved
curve rename signal=KILL killed
batch write error=EDQUOT failed
batch close error=EIO failed
batch rename error=EROFS failed
batch write error=EINTR saved
CASES
else
  for kind in quote curve batch; do
    for call in $cli_calls; do
      for errno in ENOSPC EDQUOT EFBIG EIO EACCES EROFS EINTR; do
        check "$kind -o: $call error=$errno" cli_case "$kind" "$call" "error=$errno" either
      done
      check "$kind -o: $call signal=KILL" cli_case "$kind" "$call" signal=KILL killed
    done
  done
fi
finish
