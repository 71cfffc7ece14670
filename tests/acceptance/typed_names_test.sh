#!/usr/bin/env bash
# The real program: control characters typed into fields reach no file name,
# DEFAULT.DAT or report, and a file name with letters beyond ASCII is written
# in UTF-8, upper-cased.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# No byte below 32 (nor 127) but the CR LF line ends.
holds_no_control() {
  ! tr -d '\r\n' <"$1" | LC_ALL=C grep -q '[[:cntrl:]]'
}

report_named_cafe() {
  start_worksheet || return 1
  send_text "Q"
  send_keys C-g
  send_text "Z"
  send_keys Enter
  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  send_keys Enter
  send_text F
  send_text "caf"
  send_keys C-a
  send_text "é"
  send_keys Enter
  wait_for_text "CAFÉ.PRN" || return 1
  send_keys F2
  wait_for_gone "PRINT MENU" || return 1
  local report="$TORVE_WORK/CAFÉ.PRN"
  [ -f "$report" ] || { echo "no CAFÉ.PRN: $(ls "$TORVE_WORK")" >&2; return 1; }
  # The control typed never went into the name.
  holds_no_control "$report" && grep -q $'ANALYSIS FOR:    QZ\r$' "$report"
}

defaults_without_controls() {
  start_worksheet || return 1
  send_text "Q"
  send_keys C-g C-z
  send_text "Z"
  send_keys Enter F5
  wait_until "$WAIT_TIMEOUT" grep -q '"QZ"' "$TORVE_WORK/DEFAULT.DAT" ||
    { echo "DEFAULT.DAT: $(cat -A "$TORVE_WORK/DEFAULT.DAT")" >&2; return 1; }
  holds_no_control "$TORVE_WORK/DEFAULT.DAT"
}

check "a report named café, with a control typed in its name" report_named_cafe
check "DEFAULT.DAT without the controls typed into the name" defaults_without_controls
finish
