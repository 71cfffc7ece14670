#!/usr/bin/env bash
# The real program's F9 chart: drawn over the bill area in UTF-8 and in a C
# locale, switched to the total bill with Tab, closed onto the bill.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# 30 kW allows Small and Medium.
chart_of_thirty_kw() {
  start_worksheet TERM="$1" LC_ALL="$2" || return 1
  type_bill 30 5000
  wait_for_text "(up to 6000 kWh)" || return 1
  send_keys F9
  wait_for_text "of the bill paid" || return 1
}

average_cost_then_total_bill() {
  chart_of_thirty_kw tmux-256color C.UTF-8 || return 1
  row 10 | grep -qF "at 30 kW, standard method" &&
    row 11 | grep -qF "Small" && row 12 | grep -qF "Medium" &&
    row 25 | grep -qF "0      100    200" && capture | grep -qF "customer" &&
    capture | grep -qF "X  break-even" || return 1
  # Half blocks of the curves, and the axis on the left.
  capture | grep -q "▀" && row 24 | grep -qF "└┴" || return 1
  send_keys Tab
  wait_for_text "Total bill (\$)" || return 1
  send_keys Escape
  wait_for_gone "Total bill (" && wait_for_text "1. Base Charge" &&
    ! row 10 | grep -q "[^ ]"
}

# The line drawing of the terminal stands in for the blocks and rules.
in_a_c_locale() {
  chart_of_thirty_kw screen C || return 1
  row 10 | grep -qF "c/kWh of the bill paid at 30 kW" && row 11 | grep -qF "Small" &&
    ! capture | grep -q "▀" && row 24 | grep -q "[^ ]"
}

check "F9 shows the average cost, Tab the total bill, Esc the bill again" average_cost_then_total_bill
check "the chart in a C locale" in_a_c_locale
finish
