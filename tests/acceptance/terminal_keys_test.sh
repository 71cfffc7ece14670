#!/usr/bin/env bash
# Keys through the real terminal: tmux sends each key as a terminal would, the
# probe shows what the terminal layer decoded. Under TERM=tmux-256color and
# xterm curses knows the modified F-keys; under TERM=screen they arrive as raw
# sequences. Both a UTF-8 and the C locale; also the glyphs and colours shown.
# Arguments: the torve binary (the probe is built beside it) and the source directory.
source "$(dirname "$0")/lib.sh"

probe="$(dirname "$1")/tests/terminal_probe"
[ -x "$probe" ] || fail "no terminal probe at $probe"

# tmux key name, and the probe's reading: x<scan code> or #<character code>.
keys=(
  F1 x59 F5 x63 F10 x68
  C-F4 x97 S-F1 x84 S-F10 x93 C-F10 x103 M-F1 x104
  Up x72 Down x80 Left x75 Right x77 Home x71 End x79 PPage x73 NPage x81 IC x82 DC x83
  Escape '#27' Enter '#13' Tab '#9' BSpace '#8'
)

count=0
# expect_key reading: the next key the probe shows.
expect_key() {
  count=$((count + 1))
  wait_for_text "KEY $count: $1 " 5
}

run_probe() {
  local term="$1" locale="$2"
  count=0
  start_pane env TERM="$term" LC_ALL="$locale" ESCDELAY=25 "$probe" || return 1
  wait_for_text "TORVE terminal probe" || return 1
  local i
  for ((i = 0; i < ${#keys[@]}; i += 2)); do
    send_keys "${keys[i]}"
    expect_key "${keys[i + 1]}" || { echo "key ${keys[i]} under $term/$locale" >&2; return 1; }
  done
  # Several keys at once, as a fast typist or a paste sends them.
  send_keys Escape F2 Escape
  expect_key '#27' && expect_key x60 && expect_key '#27' || return 1
  # Typed text: é is character 130 of the PC's code page; in the C locale it
  # cannot be read and is dropped, and the next key comes through all the same.
  send_text 'é'
  send_text 'z'
  if [ "$locale" = C ]; then
    expect_key '#122' || return 1
  else
    expect_key '#130' && expect_key '#122' || return 1
  fi
  send_text q
  wait_for_exit && wait_for_text "terminal probe done"
}

glyphs_shown() {
  local locale="$1" line
  line="$(row 5)"
  if [ "$locale" = C ]; then
    # Line drawing through the terminal's alternate character set (tmux shows
    # its letters here), never blanks.
    [[ "$line" == "GLYPHS lqkxmjqxlkmj +, c o END"* ]]
  else
    [[ "$line" == "GLYPHS ╔═╗║╚╝─│┌┐└┘ ►◄ ¢ ▀ END"* ]]
  fi || { echo "row 5: $line" >&2; return 1; }
}

colours_shown() {
  local colours="$1" line
  line="$(capture_escapes | sed -n 6p)"
  # Yellow (PC 14) on blue (PC 1): ANSI bright yellow on blue, or bold yellow
  # where the terminal has eight colours; bit 7 blinks.
  if [ "$colours" = 16 ]; then
    [[ "$line" == *$'\e[93m\e[44mYELLOW ON BLUE'* ]]
  else
    [[ "$line" == *$'\e[1m\e[33m\e[44mYELLOW ON BLUE'* ]]
  fi && [[ "$line" == *$'\e[30m\e[47mBLACK ON WHITE'* && "$line" == *$'\e[5m'*'BLINKING'* ]] ||
    { echo "row 6: $(printf '%q' "$line")" >&2; return 1; }
}

check_rendering() {
  local term="$1" locale="$2" colours="$3"
  start_pane env TERM="$term" LC_ALL="$locale" "$probe" || return 1
  wait_for_text "TORVE terminal probe" || return 1
  glyphs_shown "$locale" && colours_shown "$colours" &&
    [ "$(row 25)" = "ROW 25$(printf '%73s')#" ] && [ "$(pane_format '#{cursor_y} #{cursor_x}')" = "2 0" ]
}

for term in tmux-256color screen; do
  for locale in C.UTF-8 C; do
    check "keys under TERM=$term LC_ALL=$locale" run_probe "$term" "$locale"
  done
done
check "keys under TERM=xterm LC_ALL=C.UTF-8" run_probe xterm C.UTF-8

check "glyphs and 16 colours under tmux-256color, UTF-8" check_rendering tmux-256color C.UTF-8 16
check "line drawing and 8 colours under screen, C locale" check_rendering screen C 8

finish
