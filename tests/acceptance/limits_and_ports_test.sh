#!/usr/bin/env bash
# The real program under a file-size limit and with a printer port that never
# takes the job: the error window shows and the worksheet goes on.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# The program started through a shell that first sets a limit of 1,024 bytes per file.
limited="$TEST_SCRATCH/limited-torve"
printf '#!/bin/sh\nulimit -f 1 && exec %q\n' "$torve" >"$limited"
chmod +x "$limited"

# The worksheet of another binary: start_worksheet_of binary [VAR=value...].
start_worksheet_of() {
  local torve="$1"
  shift
  start_worksheet "$@"
}

# The error window with its headline; after a key the worksheet is back and the
# program still runs.
shows_error_and_goes_on() {
  wait_for_text "$1" 20 || return 1
  [ ! -e "$TEST_SCRATCH/status" ] || { echo "ended with status $(exit_status)" >&2; return 1; }
  send_keys Space
  wait_for_gone "$1" && wait_for_text "Total Bill" && [ ! -e "$TEST_SCRATCH/status" ]
}

report_past_the_limit() {
  start_worksheet_of "$limited" && type_medium_bill || return 1
  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  send_keys Enter
  send_text F
  send_keys Enter
  wait_for_text "TEMP.PRN" || return 1
  send_keys F2
  shows_error_and_goes_on "DISK FULL" || return 1
  [ "$(stat -c %s "$TORVE_WORK/TEMP.PRN")" -le 1024 ]
}

table_past_the_limit() {
  start_worksheet_of "$limited" && type_medium_bill || return 1
  send_keys C-F4
  shows_error_and_goes_on "DISK FULL" || return 1
  # The defaults are small enough to be saved under the limit.
  send_keys F5
  sleep 0.3
  [ ! -e "$TEST_SCRATCH/status" ] && grep -q "Sample Customer" "$TORVE_WORK/DEFAULT.DAT"
}

fifo_port_nobody_reads() {
  mkdir -p "$TEST_SCRATCH/work" && rm -f "$TEST_SCRATCH/fifo" && mkfifo "$TEST_SCRATCH/fifo"
  start_worksheet TORVE_LPT2="$TEST_SCRATCH/fifo" TORVE_LP_TIMEOUT=1 || return 1
  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  send_keys Enter Right
  wait_for_text "LPT2" || return 1
  send_keys F2
  shows_error_and_goes_on "DEVICE TIMEOUT"
}

check "a report past the file-size limit: DISK FULL" report_past_the_limit
check "a table past the file-size limit: DISK FULL" table_past_the_limit
check "a FIFO port nobody reads: DEVICE TIMEOUT" fifo_port_nobody_reads
finish
