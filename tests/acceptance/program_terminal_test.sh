#!/usr/bin/env bash
# The real program and its terminal: a resize to 40 x 10 and back loses nothing
# of the worksheet and no key acts unseen, and SIGTERM gives the shell a clean
# terminal.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

resize() { tmux_ resize-window -t "$TEST_SESSION" -x "$1" -y "$2"; }

# Until the pane's window has rung its bell.
bell_flag_set() { [ "$(pane_format '#{window_bell_flag}')" = 1 ]; }
rang() { wait_until "$WAIT_TIMEOUT" bell_flag_set || { echo "no bell" >&2; return 1; }; }

survives_a_resize() {
  start_worksheet && type_medium_bill || return 1
  local before
  before="$(capture)"
  resize 40 10
  wait_for_text "this one is 40 x 10." || return 1
  # Keys typed while the screen is hidden ring and are dropped. (tmux flags
  # the bell of a window no client shows.)
  [ "$(pane_format '#{window_bell_flag}')" = 0 ] || { echo "a bell before any key" >&2; return 1; }
  send_keys Enter
  rang || return 1
  send_text 6
  send_keys Enter F10
  resize 80 25
  wait_for_text "Total Bill" || return 1
  [ "$(capture)" = "$before" ] || { show_screen >&2; return 1; }
  # Seen again, typing goes on: past the excess reactive, 6 % tax.
  send_keys Enter
  send_text 6
  send_keys Enter
  wait_for_text "(6%)" || return 1
  row 5 | grep -qF "> 50000" && row 3 | grep -qF "> 250" &&
    [ "$(capture | sed -n '11,19p')" = "$(echo "$before" | sed -n '11,19p')" ]
}

clean_after_sigterm() {
  start_shell || return 1
  copy_data "$data"
  send_text "cd $TORVE_WORK && sh -c 'echo \$\$ >torve.pid; exec $torve'"
  send_keys Enter
  wait_for_text "Total Bill" || return 1
  type_medium_bill || return 1
  kill -TERM "$(cat "$TORVE_WORK/torve.pid")"
  wait_for_gone "Total Bill" || return 1
  # (The shell's line editor sets its own terminal modes at the prompt.)
  local flags
  flags="$(pane_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')"
  [ "$flags" = "0 1 0 0" ] || { echo "alternate, cursor, keypad flags: $flags" >&2; return 1; }
  send_text "echo do''ne"
  send_keys Enter
  wait_for_text '$ echo do' && capture | grep -qx 'done'
}

# A terminal without cursor addressing, or of an unknown type, is refused with
# a message and status 1 before anything is drawn.
refuses_terminal() {
  start_torve "$torve" "$data" TERM="$1" LC_ALL=C.UTF-8 || return 1
  wait_for_exit || return 1
  [ "$(exit_status)" = 1 ] && capture | grep -qF "torve: cannot use the terminal type $1" ||
    { echo "status $(exit_status)" >&2; show_screen >&2; return 1; }
}

check "a resize to 40 x 10 and back" survives_a_resize
check "TERM=dumb refused" refuses_terminal dumb
check "an unknown TERM refused" refuses_terminal no-such-terminal
check "a clean terminal after SIGTERM" clean_after_sigterm
finish
