#!/usr/bin/env bash
# The real program started where its data files are not: the error window,
# then, once the terminal is back, stderr says which file was missing, where
# it looked and how to start, and the status is 1. F10 after a normal start
# still ends with 0 and says nothing on stderr.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# start_with_stderr directory: the program in that directory, its stderr in a file.
start_with_stderr() {
  rm -f "$TEST_SCRATCH/stderr"
  start_pane -c "$1" sh -c "exec env TERM=tmux-256color LC_ALL=C.UTF-8 '$torve' 2>'$TEST_SCRATCH/stderr'"
}

empty_folder_reports_defaults_missing() {
  local folder="$TEST_SCRATCH/empty"
  mkdir -p "$folder"
  start_with_stderr "$folder" || return 1
  wait_for_text "ERROR NUMBER 53" || return 1
  send_keys Space
  wait_for_exit || return 1
  [ "$(exit_status)" = 1 ] || { echo "exit status $(exit_status)" >&2; return 1; }
  wait_for_text "ZR Calculator Active for:" || return 1
  local report
  report="$(cat "$TEST_SCRATCH/stderr")"
  echo "$report" | grep -qxF "torve: error 53, DAMAGED OR INCORRECT DATA FILE: no such file: $folder/DEFAULT.DAT" &&
    echo "$report" | grep -qxF "torve: looked in $folder" &&
    echo "$report" | grep -q "^torve: start torve in the folder of the rate-family files" ||
    { echo "stderr was: $report" >&2; return 1; }
}

normal_quit_ends_with_0() {
  copy_data "$data"
  start_with_stderr "$TORVE_WORK" || return 1
  wait_for_text "Total Bill" || return 1
  send_keys F10
  wait_for_exit || return 1
  [ "$(exit_status)" = 0 ] && [ ! -s "$TEST_SCRATCH/stderr" ]
}

check "in a folder without data files: status 1, the missing file on stderr" \
  empty_folder_reports_defaults_missing
check "F10 after a normal start: status 0, nothing on stderr" normal_quit_ends_with_0
finish
