#!/usr/bin/env bash
# The real program's rate comparison (F7): the list over the bill, the map
# page, a line taken over by Enter, and Esc leaving the bill as it was.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# 30 kW and 6000 kWh on the sample family: Small selected, Medium cheaper.
small_customer() {
  start_worksheet || return 1
  type_bill 30 6000
  wait_for_text "(up to 6000 kWh)"
}

f7_lists_the_rates_and_the_cheapest() {
  small_customer || return 1
  send_keys F7
  wait_for_text "RATE COMPARISON" || return 1
  capture | grep -qE "Small +standard +\\\$774\.74 .* selected" &&
    capture | grep -qE "\* Medium +standard +\\\$706\.25" &&
    capture | grep -qF "* Cheapest: Medium standard, saves \$68.49 on the rate selected" &&
    capture | grep -qF "Large   standard      not for 30 kW" &&
    capture | grep -qF "Small/Medium both methods: Small from 460 kWh (15.3 h),"
}

pgdn_shows_the_map() {
  f7_lists_the_rates_and_the_cheapest || return 1
  send_keys NPage
  wait_for_text "CHEAPEST RATE BY DEMAND AND HOURS USE" || return 1
  capture | grep -qF "> you: 30 kW" && capture | grep -qE "^ +744h [SsMmLlH]+ S Small standard"
}

enter_takes_the_cheapest() {
  f7_lists_the_rates_and_the_cheapest || return 1
  send_keys Down Down Enter
  wait_for_gone "RATE COMPARISON" || return 1
  row 4 | grep -qF "> Medium" && capture | grep -qE "Total Bill +\\\$706\.25"
}

escape_changes_nothing() {
  small_customer || return 1
  local before
  before="$(capture)"
  send_keys F7
  wait_for_text "RATE COMPARISON" || return 1
  send_keys Down Down Escape
  wait_for_gone "RATE COMPARISON" || return 1
  wait_for_text "Total Bill" || return 1
  [ "$(capture)" = "$before" ]
}

check "F7 lists the rates and the cheapest" f7_lists_the_rates_and_the_cheapest
check "PgDn shows the cheapest-rate map" pgdn_shows_the_map
check "Enter takes the chosen line" enter_takes_the_cheapest
check "Esc changes nothing" escape_changes_nothing
finish
