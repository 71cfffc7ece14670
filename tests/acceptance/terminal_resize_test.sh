#!/usr/bin/env bash
# A terminal smaller than 80 x 24 shows a message instead of the screen, drops
# the keys typed meanwhile, and gets the whole screen back, with nothing lost,
# when it grows. At 80 x 24 a blank row of the screen is left out.
# Arguments: the torve binary (the probe is built beside it) and the source directory.
source "$(dirname "$0")/lib.sh"

probe="$(dirname "$1")/tests/terminal_probe"
[ -x "$probe" ] || fail "no terminal probe at $probe"

resize() { tmux_ resize-window -t "$TEST_SESSION" -x "$1" -y "$2"; }

screen_intact() {
  [ "$(row 1)" = "TORVE terminal probe: press keys, q quits, E throws$(printf '%28s')#" ] &&
    [[ "$(row 5)" == "GLYPHS ╔═╗║╚╝─│┌┐└┘ ►◄ ¢ ▀ END"* ]] &&
    [[ "$(row 8)" == "KEY 1: x59 {F1}"* ]] &&
    [ "$(row 25)" = "ROW 25$(printf '%73s')#" ] ||
    { show_screen >&2; return 1; }
}

shrink_and_grow() {
  start_pane env TERM=tmux-256color LC_ALL=C.UTF-8 "$probe" || return 1
  wait_for_text "TORVE terminal probe" || return 1
  send_keys F1
  wait_for_text "KEY 1: x59" || return 1

  resize 40 10
  wait_for_text "TORVE needs a terminal of at least 80 x" || return 1
  wait_for_text "this one is 40 x 10. Enlarge the" || return 1
  wait_for_text "window to continue." || return 1
  # Keys typed while the screen is hidden are dropped.
  send_keys F2

  resize 79 25
  wait_for_text "TORVE needs a terminal of at least 80 x 24; this one is 79 x 25." || return 1

  resize 80 25
  wait_for_gone "TORVE needs a terminal" || return 1
  screen_intact || return 1
  send_keys F5
  wait_for_text "KEY 2: x63" || return 1

  # A larger terminal shows the screen in its top left corner.
  resize 100 30
  send_keys F3
  wait_for_text "KEY 3: x61" || return 1
  [[ "$(row 25)" == "ROW 25$(printf '%73s')#"* ]] || return 1
  resize 80 25
  send_keys F4
  wait_for_text "KEY 4: x62" && screen_intact
}

# 80 x 24: the blank row farthest from the cursor (24) is left out, row 25 shows
# on the last row, and the rest where it was.
twenty_four_rows() {
  start_pane -y 24 env TERM=tmux-256color LC_ALL=C.UTF-8 "$probe" || return 1
  wait_for_text "TORVE terminal probe" || return 1
  send_keys F1
  wait_for_text "KEY 1: x59" || return 1
  [[ "$(row 5)" == "GLYPHS ╔═╗║╚╝─│┌┐└┘ ►◄ ¢ ▀ END"* ]] && [[ "$(row 8)" == "KEY 1: x59 {F1}"* ]] &&
    [ "$(row 24)" = "ROW 25$(printf '%73s')#" ] && [ "$(pane_format '#{cursor_y}')" = 2 ] ||
    { show_screen >&2; return 1; }
}

# Sizes left in the environment by a shell are stale; the terminal's own count.
stale_environment_size() {
  start_pane env LINES=10 COLUMNS=40 TERM=tmux-256color LC_ALL=C.UTF-8 "$probe" || return 1
  wait_for_text "TORVE terminal probe" && screen_intact_but_list
}

screen_intact_but_list() {
  [ "$(row 25)" = "ROW 25$(printf '%73s')#" ] || { show_screen >&2; return 1; }
}

check "shrink to 40 x 10 and grow back" shrink_and_grow
check "80 x 24 without its blank row" twenty_four_rows
check "LINES and COLUMNS of the environment ignored" stale_environment_size

finish
