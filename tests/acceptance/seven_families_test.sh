#!/usr/bin/env bash
# The real program with seven catalogue files, more than the menu has lines:
# each family can be marked with Down (the lines scroll), or with Up round
# from the first, and loads when chosen.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
data="$(realpath "$2")/data"

# Seven families of the sample data, each with a Small rate file of its own
# whose rate is named "Family n" (the worksheet lists the names on row 3); the
# sample's own catalogue is left out.
families="$TEST_SCRATCH/families"
mkdir -p "$families"
cp -R "$data"/. "$families"/
rm -f "$families"/FIL*.DAT
for n in 1 2 3 4 5 6 7; do
  sed "1s/\"Small\"/\"Family $n\"/" "$data/ZRSMALL.DAT" >"$families/ZRS$n.DAT"
  sed "1s/ZRSMALL/ZRS$n/" "$data/FILZR.DAT" >"$families/FIL$n.DAT"
done

# The menu line marked by the triangles.
marked_line() { capture | grep -F "►"; }

# Moves the mark with the given key until it stands on family n, then chooses it.
chooses_family() {
  local n="$1" key="$2"
  start_torve "$torve" "$families" TERM=tmux-256color LC_ALL=C.UTF-8 || return 1
  wait_for_text "Choose a Family of Rates" || return 1
  local presses=0
  until marked_line | grep -qF " ZRS$n, "; do
    ((presses < 7)) || { echo "family $n never marked" >&2; show_screen >&2; return 1; }
    send_keys "$key"
    presses=$((presses + 1))
    sleep 0.1
  done
  send_keys Enter
  wait_for_text "Total Bill" && row 3 | grep -qF "║ Family $n, Medium" ||
    { show_screen >&2; return 1; }
}

for n in 1 2 3 4 5 6 7; do
  check "family $n chosen with Down" chooses_family "$n" Down
done
check "family 7 chosen with Up" chooses_family 7 Up
finish
