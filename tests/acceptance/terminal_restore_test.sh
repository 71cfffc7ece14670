#!/usr/bin/env bash
# The terminal is given back clean on every way out of the program: its normal
# end, an exception, the signals that end it (TERM, HUP, INT, QUIT, USR1, USR2,
# ALRM) and crashes (SEGV, ABRT, FPE, BUS, ILL): normal screen, cursor shown,
# keypad and line-editing modes back, and the shell's next command shows as
# usual. PIPE and XFSZ do not end it.
# Arguments: the torve binary (the probe is built beside it) and the source directory.
source "$(dirname "$0")/lib.sh"

probe="$(dirname "$1")/tests/terminal_probe"
[ -x "$probe" ] || fail "no terminal probe at $probe"

tty_modes() { stty -a -F "$(pane_format '#{pane_tty}')"; }

# Cooked again: canonical input and echo on.
modes_restored() {
  local modes
  modes="$(tty_modes)"
  [[ " $modes " =~ [[:space:]]icanon[[:space:]] && " $modes " =~ [[:space:]]echo[[:space:]] ]] ||
    { echo "terminal modes: $modes" >&2; return 1; }
}

# Out of the alternate screen, cursor visible, cursor keys and keypad in normal mode.
screen_restored() {
  local flags
  flags="$(pane_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')"
  [ "$flags" = "0 1 0 0" ] || { echo "alternate, cursor, keypad flags: $flags" >&2; return 1; }
}

start_probe() {
  start_pane env TERM="${1:-tmux-256color}" LC_ALL=C.UTF-8 "$probe" || return 1
  wait_for_text "TORVE terminal probe" || return 1
  # The probe has the terminal: raw modes, alternate screen.
  [[ "$(tty_modes)" == *-icanon* && "$(pane_format '#{alternate_on}')" = 1 ]] ||
    { echo "the probe did not take over the terminal" >&2; return 1; }
}

ended_by() {
  local signal="$1" status="$2"
  start_probe || return 1
  kill -s "$signal" "$(program_pid)"
  wait_for_exit || return 1
  # Killed by the same signal, not an ordinary exit: 128 + its number.
  [ "$(exit_status)" = "$status" ] || { echo "exit status $(exit_status), not $status" >&2; return 1; }
  modes_restored && screen_restored
}

ended_normally() {
  start_probe || return 1
  send_text q
  wait_for_exit && wait_for_text "terminal probe done" && [ "$(exit_status)" = 0 ] &&
    modes_restored && screen_restored
}

# Sent from elsewhere, the signal changes nothing: the program goes on and ends normally.
survives() {
  local signal="$1"
  start_probe || return 1
  kill -s "$signal" "$(program_pid)"
  send_text x
  wait_for_text "KEY 1: #120" || return 1
  send_text q
  wait_for_exit && [ "$(exit_status)" = 0 ] && modes_restored && screen_restored
}

ended_by_exception() {
  start_probe screen || return 1
  send_text E
  wait_for_exit && wait_for_text "terminal_probe: stopped by an exception" &&
    [ "$(exit_status)" = 1 ] && modes_restored && screen_restored
}

# As a user sees it: killed from elsewhere, the shell comes back and works.
shell_after_sigterm() {
  start_shell || return 1
  local pidfile="$TEST_SCRATCH/probe.pid"
  send_text "sh -c 'echo \$\$ >$pidfile; exec $probe'"
  send_keys Enter
  wait_for_text "TORVE terminal probe" || return 1
  kill -TERM "$(cat "$pidfile")"
  wait_for_gone "TORVE terminal probe" || return 1
  send_text "echo do''ne"
  send_keys Enter
  wait_for_text '$ echo do' && capture | grep -qx 'done' && screen_restored
}

check "normal end" ended_normally
check "exception" ended_by_exception
check "SIGTERM" ended_by TERM 143
check "SIGHUP" ended_by HUP 129
check "SIGINT" ended_by INT 130
check "SIGSEGV" ended_by SEGV 139
check "SIGABRT" ended_by ABRT 134
check "SIGFPE" ended_by FPE 136
check "SIGBUS" ended_by BUS 135
check "SIGILL" ended_by ILL 132
check "SIGQUIT" ended_by QUIT 131
check "SIGUSR1" ended_by USR1 138
check "SIGUSR2" ended_by USR2 140
check "SIGALRM" ended_by ALRM 142
check "SIGPIPE ignored" survives PIPE
check "SIGXFSZ ignored" survives XFSZ
check "shell after SIGTERM" shell_after_sigterm

finish
