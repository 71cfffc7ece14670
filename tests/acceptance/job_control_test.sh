#!/usr/bin/env bash
# Job control in the worksheet: Ctrl+Z, and SIGTSTP sent from elsewhere, stop
# the program as a shell job with the terminal given back (normal screen,
# cursor shown, cooked modes); fg brings it back with the whole screen as it
# was and keys going to the field again, never into it as text.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

tty_modes() { stty -a -F "$(pane_format '#{pane_tty}')"; }

# The shell has the terminal: normal screen, cursor shown, the modes of the
# shell's line editor (signal keys and output processing on, not raw).
shell_has_terminal() {
  local flags modes
  flags="$(pane_format '#{alternate_on} #{cursor_flag}')"
  modes="$(tty_modes)"
  [ "$flags" = "0 1" ] && [[ " $modes " =~ [[:space:]]isig[[:space:]] ]] &&
    [[ " $modes " =~ [[:space:]]opost[[:space:]] ]] ||
    { echo "alternate, cursor: $flags; modes: $modes" >&2; return 1; }
}

# The worksheet has the terminal again, in raw modes on the alternate screen.
worksheet_has_terminal() {
  [[ "$(pane_format '#{alternate_on}')" = 1 && "$(tty_modes)" == *-icanon* ]] ||
    { echo "the worksheet did not take the terminal again" >&2; return 1; }
}

# In a shell with job control: the worksheet with a Medium bill, its process
# id in $TEST_SCRATCH/torve.pid, the screen it shows in $before.
start_job() {
  copy_data "$data"
  start_shell -c "$TORVE_WORK" || return 1
  send_text "TERM=tmux-256color LC_ALL=C.UTF-8 sh -c 'echo \$\$ >$TEST_SCRATCH/torve.pid; exec $torve'"
  send_keys Enter
  wait_for_text "Total Bill" || return 1
  type_medium_bill || return 1
  before="$(capture_escapes)"
}

# fg: the screen exactly as before the stop, and the field takes keys again:
# "12" typed, the field shows the text given.
back_in_the_foreground() {
  local field_text="$1"
  send_text fg
  send_keys Enter
  wait_for_text "(up to 50000 kWh)" || return 1
  worksheet_has_terminal || return 1
  wait_until 5 test "$(capture_escapes)" = "$before" ||
    { echo "--- before:"; echo "$before"; show_screen; return 1; } >&2
  send_text 12
  wait_for_text "Excess Reactive:     > $field_text " || return 1
  ! capture | grep -q '→' || return 1
  before="$(capture_escapes)"
}

stopped_by_ctrl_z() {
  start_job || return 1
  send_keys C-z
  wait_for_text "Stopped" || return 1
  shell_has_terminal || return 1
  back_in_the_foreground 12
}

stopped_from_elsewhere() {
  start_job || return 1
  kill -TSTP "$(cat "$TEST_SCRATCH/torve.pid")"
  wait_for_text "Stopped" || return 1
  shell_has_terminal || return 1
  back_in_the_foreground 12 || return 1
  # And once more, the same way, in the middle of the edit.
  kill -TSTP "$(cat "$TEST_SCRATCH/torve.pid")"
  wait_until 5 shell_has_terminal || return 1
  back_in_the_foreground 1212
}

check "Ctrl+Z stops and fg brings the worksheet back whole" stopped_by_ctrl_z
check "SIGTSTP from elsewhere does the same" stopped_from_elsewhere
finish
