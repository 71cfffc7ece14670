#!/usr/bin/env bash
# The real program's what-if window (F4): the next prices, the next change
# points and the shaving over the bill, and Esc leaving the bill as it was.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# 30 kW and 6000 kWh on the sample family, Small selected.
small_customer() {
  start_worksheet || return 1
  type_bill 30 6000
  wait_for_text "(up to 6000 kWh)"
}

f4_shows_what_if() {
  small_customer || return 1
  send_keys F4
  wait_for_text "WHAT IF" || return 1
  capture | grep -qE "Bill now +\\\$774\.74" &&
    capture | grep -qE "Next kWh \(the bill at 6,001 kWh less it\) +\\\$0\.12" &&
    capture | grep -qF "Next change in energy: at 6,001 kWh" &&
    capture | grep -qF "the rate moves from Small to Medium" &&
    capture | grep -qE "Shaving 10 % of the demand \(to 27 kW\) +\\\$768\.83  saves \\\$5\.91"
}

escape_changes_nothing() {
  small_customer || return 1
  local before
  before="$(capture)"
  send_keys F4
  wait_for_text "WHAT IF" || return 1
  send_keys Escape
  wait_for_gone "WHAT IF" || return 1
  wait_for_text "Total Bill" || return 1
  [ "$(capture)" = "$before" ]
}

check "F4 shows the what-if window" f4_shows_what_if
check "Esc changes nothing" escape_changes_nothing
finish
