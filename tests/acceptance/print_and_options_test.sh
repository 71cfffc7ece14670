#!/usr/bin/env bash
# The real program: the report printed to a file and as a PDF document (also
# without the pictures module beside the program), an option changed and saved
# with F5 on the options screen and on the worksheet, the average-cost table
# written with Ctrl+F4 (each named in a note), and F10.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# A Medium customer of 250 kW and 50000 kWh.
medium_bill() {
  start_worksheet || return 1
  type_medium_bill
}

prints_to_a_file() {
  medium_bill || return 1
  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  send_text "May 2026"
  send_keys Enter
  send_text F
  send_text "my report"
  send_keys Enter
  wait_for_text "MYREPORT.PRN" || return 1
  send_keys F2
  wait_for_gone "PRINT MENU" || return 1
  local report="$TORVE_WORK/MYREPORT.PRN"
  [ -f "$report" ] || { echo "no report file" >&2; return 1; }
  grep -q "QUILLONBROOKE COMPANY" "$report" && grep -q "BILLING PERIOD:  May 2026" "$report" &&
    grep -q "Billing Demand:              250 KW" "$report" &&
    grep -q $'\r$' "$report" && ! grep -q $'\f' "$report"
}

# F2, the period, PDF, the file name MYREPORT.PDF and F2 again.
print_pdf() {
  send_keys F2
  wait_for_text "PRINT MENU" || return 1
  send_text "May 2026"
  send_keys Enter
  send_text P
  send_text "my report"
  send_keys Enter
  wait_for_text "MYREPORT.PDF" || return 1
  send_keys F2
}

prints_a_pdf() {
  medium_bill || return 1
  print_pdf || return 1
  wait_for_gone "PRINT MENU" || return 1
  [ "$(head -c 5 "$TORVE_WORK/MYREPORT.PDF")" = "%PDF-" ]
}

# A copy of the program alone in a folder: the print menu's PDF writer is a
# device that is not there; the worksheet goes on and writes nothing.
pdf_without_the_pictures_module() {
  mkdir -p "$TEST_SCRATCH/alone"
  cp "$torve" "$TEST_SCRATCH/alone/torve"
  local torve="$TEST_SCRATCH/alone/torve"
  medium_bill || return 1
  print_pdf || return 1
  wait_for_text "DEVICE UNAVAILABLE" || return 1
  send_keys Enter
  wait_for_gone "DEVICE UNAVAILABLE" || return 1
  wait_for_text "Total Bill" || return 1
  [ ! -e "$TORVE_WORK/MYREPORT.PDF" ]
}

saves_an_option() {
  start_worksheet || return 1
  send_keys F8
  wait_for_text "OPTIONS SCREEN" || return 1
  send_keys Right F5
  wait_for_gone "OPTIONS SCREEN" || return 1
  tr -d '\r' <"$TORVE_WORK/DEFAULT.DAT" | grep -qx '"Calculation Method:  1=Standard, 2=Shortcut",2'
}

exports_the_average_cost_table() {
  medium_bill || return 1
  local before
  before="$(capture | sed -n '10,25p')"
  send_keys C-F4
  wait_until "$WAIT_TIMEOUT" table_written "$TORVE_WORK/kw250" ||
    { echo "no complete kw250" >&2; return 1; }
  # A note over the frame names the file; the bill stays as it was, and the
  # next key takes the note away.
  wait_for_text " Average-cost table written to $TORVE_WORK/kw250 " || return 1
  [ "$(capture | sed -n '10,25p')" = "$before" ] || { echo "the bill changed" >&2; return 1; }
  send_keys Escape
  wait_for_gone "Average-cost table written" || return 1
  head -c 12 "$TORVE_WORK/kw250" | grep -q '"KW=",250'
}

# F5 on the worksheet: DEFAULT.DAT written and named in a note until the next key.
saves_the_defaults_from_the_worksheet() {
  start_worksheet || return 1
  send_text "Northgate Foods"
  send_keys Enter F5
  wait_for_text " Defaults saved in $TORVE_WORK/DEFAULT.DAT " || return 1
  tr -d '\r' <"$TORVE_WORK/DEFAULT.DAT" | grep -qF '"Northgate Foods"' || return 1
  send_keys Escape
  wait_for_gone "Defaults saved in" && row 2 | grep -qF "> Northgate Foods"
}

quits_with_f10() {
  start_worksheet || return 1
  send_keys F10
  wait_for_exit || return 1
  [ "$(exit_status)" = 0 ] && wait_for_text "ZR Calculator Active for:" &&
    capture | grep -qF "Look to Quillonbrooke for the Best Rates and Service!"
}

check "print to a file" prints_to_a_file
check "print as a PDF document" prints_a_pdf
check "print as PDF without the pictures module" pdf_without_the_pictures_module
check "an option saved with F5" saves_an_option
check "Ctrl+F4 writes kw250 and names it" exports_the_average_cost_table
check "F5 on the worksheet saves the defaults and names the file" saves_the_defaults_from_the_worksheet
check "F10 quits" quits_with_f10
finish
