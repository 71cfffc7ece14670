#!/usr/bin/env bash
# The real program's attributes as the terminal receives them: the bright
# amounts also bold where the terminal has 256 colours, and the monochrome
# palette without any colour at all, as a monochrome adapter shows it.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# Under 256 colours the amounts (bright white) stand out in bold as under
# TERM=xterm; the labels (white) are not bold.
bright_amounts_bold() {
  start_worksheet TERM="$1" && type_medium_bill || return 1
  local total
  total="$(capture_escapes | sed -n 24p)"
  [[ "$total" == *"Total Bill"* && "$total" != *$'\e[1m'*"Total Bill"* &&
    "$total" == *$'\e[1m\e[97m     $5,168.30'* ]] ||
    { echo "row 24: $(printf '%q' "$total")" >&2; return 1; }
}

# The SGR parameters of the pane that set a colour (30-38, 40-48, 90-97,
# 100-107), one a line; 39 and 49 are the terminal's own colours.
colour_parameters() {
  capture_escapes | grep -o $'\e\\[[0-9;]*m' | tr -d '\033[m' | tr ';' '\n' |
    grep -xE '3[0-8]|4[0-8]|9[0-7]|10[0-7]'
}

monochrome_without_colour() {
  # The sample data with the monochrome palette chosen in DEFAULT.DAT.
  local monochrome="$TEST_SCRATCH/monochrome"
  mkdir -p "$monochrome" && cp "$data"/*.DAT "$monochrome"/
  sed -i '3s/",1/",2/' "$monochrome/DEFAULT.DAT"
  local data="$monochrome"
  start_worksheet && type_medium_bill || return 1
  send_keys Enter
  send_text 6
  send_keys Enter
  wait_for_text "(6%)" || return 1
  local colours
  colours="$(colour_parameters | sort -u | xargs)"
  [ -z "$colours" ] || { echo "colours drawn: $colours" >&2; return 1; }
  # Still an adapter's attributes: the labels bright, the amounts light.
  local total
  total="$(capture_escapes | sed -n 24p)"
  [[ "$total" == *$'\e[1m'* && "$total" == *"Total Bill"* ]] ||
    { echo "row 24: $(printf '%q' "$total")" >&2; return 1; }
}

# NO_COLOR set and not empty: the colour monitor type of DEFAULT.DAT is drawn
# with the monochrome palette; an empty NO_COLOR changes nothing.
no_color_draws_monochrome() {
  start_worksheet NO_COLOR=1 && type_medium_bill || return 1
  local colours
  colours="$(colour_parameters | sort -u | xargs)"
  [ -z "$colours" ] || { echo "colours drawn under NO_COLOR=1: $colours" >&2; return 1; }
  start_worksheet NO_COLOR= && type_medium_bill || return 1
  [ -n "$(colour_parameters)" ] || { echo "no colours under an empty NO_COLOR" >&2; return 1; }
}

check "bright amounts bold under tmux-256color" bright_amounts_bold tmux-256color
check "bright amounts bold under xterm-256color" bright_amounts_bold xterm-256color
check "the monochrome palette draws no colour" monochrome_without_colour
check "NO_COLOR draws the monochrome palette" no_color_draws_monochrome
finish
