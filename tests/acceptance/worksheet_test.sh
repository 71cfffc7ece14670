#!/usr/bin/env bash
# The real program on the sample data, as a user goes through a bill: start,
# a Medium bill, the methods switched with F6, the HLF rate with its hours.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

starts_on_the_worksheet() {
  start_worksheet || return 1
  row 2 | grep -qF "Customer Name:       > Sample Customer" &&
    row 3 | grep -qF "Billing Demand: (kW) > 5 " &&
    row 4 | grep -qF "ZR Rate Selected:    > Small" &&
    row 2 | grep -qF "ZR Family Calculator V1.01"
}

types_a_medium_bill() {
  start_worksheet || return 1
  type_medium_bill || return 1
  row 4 | grep -qF "> Medium" && row 8 | grep -qF "Hours Use:           > 200 " &&
    capture | grep -qE "Total Bill +\\\$[0-9,]+\.[0-9][0-9]"
}

f6_switches_methods() {
  types_a_medium_bill || return 1
  send_keys F6
  wait_for_text "SHORTCUT METHOD" || return 1
  capture | grep -qF "Correction Factor" || return 1
  send_keys F6
  wait_for_gone "SHORTCUT METHOD" && wait_for_text "(up to 50000 kWh)"
}

hlf_with_hours_in_month() {
  start_worksheet || return 1
  send_keys Enter
  send_text 10000
  send_keys Enter
  send_text h
  wait_for_text "Hours in Month:      >" || return 1
  wait_for_text "Load Factor =   0.0%" || return 1
  send_text 5400000
  send_keys Enter Enter Enter
  send_text 360
  send_keys Enter
  # 5,400,000 kWh in 360 hours at 10,000 kW: a load factor of 150 %.
  wait_for_text "Load Factor = 150.0%" && row 8 | grep -qF "> 360"
}

works_in_a_plain_terminal() {
  start_worksheet TERM=screen LC_ALL=C || return 1
  send_keys Enter
  send_text 40
  send_keys Enter
  wait_for_text "> Medium"
}

# Ctrl+F4 as an xterm spells it reaches the export.
ctrl_f4_under_xterm() {
  start_worksheet TERM=xterm || return 1
  send_keys Enter
  send_text 40
  send_keys Enter
  wait_for_text "> Medium" || return 1
  send_keys C-F4
  wait_until "$WAIT_TIMEOUT" table_written "$TORVE_WORK/kw40" ||
    { echo "no complete kw40" >&2; return 1; }
}

check "starts on the worksheet" starts_on_the_worksheet
check "a Medium bill" types_a_medium_bill
check "F6 switches the methods" f6_switches_methods
check "HLF with the hours in the month" hlf_with_hours_in_month
check "TERM=screen in a C locale" works_in_a_plain_terminal
check "Ctrl+F4 under TERM=xterm" ctrl_f4_under_xterm
finish
