#!/usr/bin/env bash
# The real program at 80 x 24, the size most terminal emulators open at: a
# whole quote down to its total, the print menu, every help page, the rate
# comparison and the chart, each readable and working, under tmux-256color in
# UTF-8 and screen in the C locale.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

quote_print_and_help() {
  start_torve -y 24 "$torve" "$data" "$@" || return 1
  wait_for_text "Total Bill" || return 1
  type_bill 250 50000
  send_text 5
  send_keys Enter
  send_text 6
  send_keys Enter
  wait_for_text "(6%)" || return 1
  # Every field and the whole bill down to its total fit on the 24 rows.
  local screen
  screen="$(capture)"
  for text in "Customer Name:" "> 250" "> Medium" "> 50000" "Tax Percentage:" "Hours Use:" \
    "1. Base Charge" "6. Sales Tax   (6%)" "Total Bill" "F10"; do
    grep -qF -- "$text" <<<"$screen" || { echo "missing: $text" >&2; show_screen >&2; return 1; }
  done
  [ "$(capture | wc -l)" -le 24 ] || return 1

  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  wait_for_text "PRESS F2 TO PRINT" || return 1
  send_text "May 2026"
  send_keys Enter
  wait_for_text "May 2026" || return 1
  send_keys Escape
  wait_for_gone "PRINT MENU" || return 1

  # Every help page, its heading, text and page line.
  send_keys F1
  local page=1 heading
  for heading in "INDEX:" "OVERVIEW:" "RUNNING THE PROGRAM:" "SETTING UP THE OPTIONS:" \
    "ENTERING DATA:" "PRINTING OUT THE RESULTS:" "CREDITS:" "MORE WORKSHEET KEYS:"; do
    wait_for_text "PAGE $page of 8" || return 1
    screen="$(capture)"
    for text in "HELP and PROGRAM INFORMATION" "$heading" "ESC: QUIT"; do
      grep -qF -- "$text" <<<"$screen" || { echo "page $page: missing $text" >&2; return 1; }
    done
    ((page < 8)) && send_keys Space
    page=$((page + 1))
  done
  send_keys Escape
  wait_for_gone "of 8" || return 1
  wait_for_text "Total Bill" || return 1

  # The rate comparison and the chart, down to its hours-use axis.
  send_keys F7
  wait_for_text "RATE COMPARISON" || return 1
  wait_for_text "ESC: close" || return 1
  send_keys Escape
  wait_for_gone "RATE COMPARISON" || return 1
  send_keys F9
  wait_for_text "of the bill paid" || return 1
  wait_for_row 24 "        0      100    200" || return 1
  # The axis line: a box-drawing corner, or its VT100 line-drawing letter.
  [[ "$(row 23)" == "       "[└m]* ]] || { show_screen >&2; return 1; }
  send_keys Escape
  wait_for_gone "of the bill paid" || return 1
  wait_for_text "Total Bill"
}

check "80 x 24, tmux-256color in UTF-8" quote_print_and_help TERM=tmux-256color LC_ALL=C.UTF-8
check "80 x 24, screen in the C locale" quote_print_and_help TERM=screen LC_ALL=C
finish
