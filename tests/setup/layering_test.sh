#!/bin/bash
# The floors of docs/ARCHITECTURE.md hold in the code: every #include
# "folder/..." of a subsystem folder names its own folder, a folder on a lower
# floor, or one listed before it on its own floor. The engine floor uses, below
# it, state/ alone (and platform/runtime_error.h for the overflow error);
# compare/ also screen/'s number texts. A folder with sources that is on no
# floor fails too. Usage: layering_test.sh TORVE_BINARY SOURCE_DIR
set -u
src=${2:?usage: layering_test.sh TORVE_BINARY SOURCE_DIR}
doc="$src/docs/ARCHITECTURE.md"
declare -A level rank floorName
rows=()
while IFS= read -r row; do rows+=("$row"); done < <(
  sed -n '/^| floor | folders |/,/^$/p' "$doc" | grep "^| " | tail -n +2)
[ ${#rows[@]} -gt 0 ] || { echo "no floors table in $doc"; exit 1; }
for ((i = 0; i < ${#rows[@]}; i++)); do
  name=$(awk -F'|' '{gsub(/^ +| +$/, "", $2); print $2}' <<<"${rows[$i]}")
  position=0
  for folder in $(awk -F'|' '{print $3}' <<<"${rows[$i]}" | grep -o '`[a-z_]*/`' | tr -d '`/'); do
    level[$folder]=$((${#rows[@]} - i))
    rank[$folder]=$position
    floorName[$folder]=$name
    position=$((position + 1))
  done
done

allowed() {  # allowed FOLDER INCLUDED_FOLDER INCLUDED_PATH
  local from=$1 to=$2 path=$3
  [ "$from" = "$to" ] && return 0
  [ -n "${level[$to]:-}" ] || return 1
  if [ "${level[$to]}" -eq "${level[$from]}" ]; then
    [ "${rank[$to]}" -lt "${rank[$from]}" ]
    return
  fi
  [ "${level[$to]}" -lt "${level[$from]}" ] || return 1
  if [ "${floorName[$from]}" = engine ]; then
    case "$to:$path" in
      state:*) return 0 ;;
      platform:platform/runtime_error.h) return 0 ;;
      screen:*) [ "$from" = compare ] ;;
      *) return 1 ;;
    esac
    return
  fi
  return 0
}

failures=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  compgen -G "$dir*.cpp" >/dev/null || compgen -G "$dir*.h" >/dev/null || continue
  case "$folder" in benchmarks | tests | fuzz | tools | docs | data | build*) continue ;; esac
  if [ -z "${level[$folder]:-}" ]; then
    echo "$folder/: on no floor of docs/ARCHITECTURE.md"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r file path; do
    to=${path%%/*}
    if ! allowed "$folder" "$to" "$path"; then
      echo "${file#"$src"/}: includes $path, which $folder/ (floor ${floorName[$folder]}) may not use"
      failures=$((failures + 1))
    fi
  done < <(grep -H -o '^#include "[a-z_]*/[^"]*"' "$dir"*.cpp "$dir"*.h 2>/dev/null |
           sed 's/#include "\(.*\)"/\1/')
done
if [ "$failures" -gt 0 ]; then
  echo "FAIL: $failures includes against the floors"
  exit 1
fi
echo "PASS: every include keeps to the floors"
