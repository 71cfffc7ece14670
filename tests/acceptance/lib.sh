# Helpers for tests that drive a program in a terminal: a private tmux server
# with one 80 x 25 pane, keys sent to it, and its screen read back.
#
# Source this file, then for example:
#   start_pane env TERM=screen LC_ALL=C "$program"
#   wait_for_text "Press any key" || fail "no prompt"
#   send_keys F2 Enter
#   screen=$(capture)            # rows of text; capture_escapes keeps colours
#   pass                         # or fail "why"
# The server, the pane and the scratch directory go away when the script exits.

set -u
# Run from inside tmux, the private server is still a server of its own.
unset TMUX

# A name of our own: tests never meet the user's tmux or each other.
TEST_SOCKET="torve-test-$$-$RANDOM"
TEST_SESSION="t"
TEST_SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/torve-acceptance.XXXXXX")"
# Seconds a wait_for_* gives up after.
WAIT_TIMEOUT="${WAIT_TIMEOUT:-10}"
TEST_FAILURES=0

cleanup_test() {
  tmux -L "$TEST_SOCKET" kill-server >/dev/null 2>&1 || true
  rm -rf "$TEST_SCRATCH"
}
trap cleanup_test EXIT

# tmux on the private server. -u: always UTF-8 towards us, whatever our locale.
tmux_() { tmux -u -L "$TEST_SOCKET" "$@"; }

# start_pane [-x columns] [-y rows] [-c directory] command [arguments...]
# Starts the command in a fresh 80 x 25 pane (any previous pane is closed
# first). A small shell stays in the pane around it: it notes the command's
# process id and exit status, and keeps the pane open afterwards, so that what
# the command printed last can still be read. (Were the command itself the
# pane's first process, its end would hang the terminal up and could lose the
# last output.)
start_pane() {
  local columns=80 rows=25 directory="$PWD"
  while (($#)); do
    case "$1" in
      -x) columns="$2"; shift 2 ;;
      -y) rows="$2"; shift 2 ;;
      -c) directory="$2"; shift 2 ;;
      *) break ;;
    esac
  done
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -f "$TEST_SCRATCH/pid" "$TEST_SCRATCH/status"
  cat >"$TEST_SCRATCH/run.sh" <<'WRAPPER'
pidfile="$1" statusfile="$2"
ulimit -c 0 2>/dev/null
shift 2
sh -c 'echo $$ >"$0"; exec "$@"' "$pidfile" "$@"
echo $? >"$statusfile.new" && mv "$statusfile.new" "$statusfile"
exec sleep 86400
WRAPPER
  local command word
  command="sh $(printf '%q' "$TEST_SCRATCH/run.sh") $(printf '%q' "$TEST_SCRATCH/pid")"
  command+=" $(printf '%q' "$TEST_SCRATCH/status")"
  for word in "$@"; do command+=" $(printf '%q' "$word")"; done
  # Options in the same call, before the server can notice the command end.
  tmux_ -f /dev/null new-session -d -s "$TEST_SESSION" -x "$columns" -y "$rows" -c "$directory" \
    "$command" \; set-option -g remain-on-exit on \; set-option -g window-size manual \
    >/dev/null || return 1
}

# The process id of the command of start_pane (once it runs).
program_pid() {
  local deadline=$((SECONDS + WAIT_TIMEOUT))
  until [ -s "$TEST_SCRATCH/pid" ]; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.02
  done
  cat "$TEST_SCRATCH/pid"
}

# start_shell [start_pane options]: an interactive shell in the pane (no rc
# files, prompt "$ ").
start_shell() {
  start_pane "$@" env PS1='$ ' bash --norc --noprofile -i || return 1
  wait_for_text '$' || return 1
}

# copy_data data_directory: a fresh copy of the data directory in the scratch
# directory, so that what the program writes never touches the sources.
# TORVE_WORK is the copy.
copy_data() {
  TORVE_WORK="$TEST_SCRATCH/work"
  rm -rf "$TORVE_WORK"
  mkdir -p "$TORVE_WORK"
  cp -R "$1"/. "$TORVE_WORK"/
}

# start_torve [-x columns] [-y rows] binary data_directory [environment assignments...]
# Starts the program in a copy of the data directory (copy_data).
start_torve() {
  local size=()
  while [[ "${1-}" == -[xy] ]]; do
    size+=("$1" "$2")
    shift 2
  done
  local binary="$1" data="$2"
  shift 2
  copy_data "$data"
  start_pane "${size[@]}" -c "$TORVE_WORK" env "$@" "$binary"
}

# start_worksheet [VAR=value...]: the script's $torve on a copy of its $data
# under TERM=tmux-256color and LC_ALL=C.UTF-8 (the pairs given are added, or
# override these), until the first bill shows.
start_worksheet() {
  start_torve "$torve" "$data" TERM=tmux-256color LC_ALL=C.UTF-8 "$@" || return 1
  wait_for_text "Total Bill"
}

# type_bill kW kWh: from the worksheet's first field, the demand, the rate as
# it stands and the energy typed in; the cursor goes on to the excess reactive.
type_bill() {
  send_keys Enter
  send_text "$1"
  send_keys Enter Enter
  send_text "$2"
  send_keys Enter
}

# From the worksheet's first field: a Medium customer of 250 kW and 50000 kWh.
type_medium_bill() {
  type_bill 250 50000
  wait_for_text "(up to 50000 kWh)"
}

# table_written file: the average-cost table is in the file in full (73 lines).
table_written() { [ -f "$1" ] && [ "$(wc -l <"$1")" -eq 73 ]; }

# send_keys key...: tmux key names (F1, C-F4, Enter, Escape, Up, ...).
send_keys() { tmux_ send-keys -t "$TEST_SESSION" "$@"; }
# send_text text: the characters of a text, as typed.
send_text() { tmux_ send-keys -t "$TEST_SESSION" -l "$1"; }

# The pane's rows as plain text; capture_escapes keeps colours and attributes.
capture() { tmux_ capture-pane -p -t "$TEST_SESSION"; }
capture_escapes() { tmux_ capture-pane -p -e -t "$TEST_SESSION"; }

# A value of the pane, such as "#{cursor_flag}" or "#{alternate_on}".
pane_format() { tmux_ display-message -p -t "$TEST_SESSION" "$1"; }

# wait_until seconds command...: until the command succeeds; 1 (and nothing
# said) when it has not within the seconds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.02
  done
}

# shows_text text: the text is on the pane now.
shows_text() { capture 2>/dev/null | grep -qF -- "$1"; }
# text_gone text: the text is not on the pane now.
text_gone() { ! shows_text "$1"; }
# row_starts_with n text: screen row n starts with the text now.
row_starts_with() { [[ "$(row "$1" 2>/dev/null)" == "$2"* ]]; }
# program_ended: the command of start_pane has ended.
program_ended() { [ -e "$TEST_SCRATCH/status" ]; }

# gave_up message: what a wait_for_* says when it gives up, and the screen.
gave_up() {
  echo "--- $1" >&2
  show_screen >&2
  return 1
}

# wait_for_text text [seconds]: until the text shows on the pane.
wait_for_text() {
  local timeout="${2:-$WAIT_TIMEOUT}"
  wait_until "$timeout" shows_text "$1" || gave_up "waited ${timeout}s in vain for: $1"
}

# wait_for_row n text [seconds]: until screen row n starts with the text.
wait_for_row() {
  local timeout="${3:-$WAIT_TIMEOUT}"
  wait_until "$timeout" row_starts_with "$1" "$2" ||
    gave_up "waited ${timeout}s in vain for row $1 to start with: $2"
}

# wait_for_gone text [seconds]: until the text no longer shows.
wait_for_gone() {
  local timeout="${2:-$WAIT_TIMEOUT}"
  wait_until "$timeout" text_gone "$1" ||
    gave_up "waited ${timeout}s in vain for this to go: $1"
}

# wait_for_exit [seconds]: until the command of start_pane has ended.
wait_for_exit() {
  local timeout="${1:-$WAIT_TIMEOUT}"
  wait_until "$timeout" program_ended || gave_up "the program did not end within ${timeout}s"
}

# The exit status of the command once it has ended (128 + n: killed by signal n).
exit_status() { cat "$TEST_SCRATCH/status"; }

# row n: the text of screen row n (1-based).
row() { capture | sed -n "${1}p"; }

show_screen() {
  echo "--- screen:"
  capture 2>/dev/null | sed 's/^/|/'
}

# check description command...: runs the command; a failure is noted, and the
# test goes on.
check() {
  local description="$1"
  shift
  if "$@"; then
    echo "ok: $description"
  else
    echo "FAILED: $description" >&2
    TEST_FAILURES=$((TEST_FAILURES + 1))
  fi
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The end of a test: its status.
finish() {
  if ((TEST_FAILURES > 0)); then
    echo "$TEST_FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
