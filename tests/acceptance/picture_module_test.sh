#!/usr/bin/env bash
# The pictures module is checked before it is loaded: a copy of the program
# beside each kind of damaged module draws no picture, says why in the
# missing-module message and exits 1; never a signal or a hang.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/lib.sh"
torve="$(realpath "$1")"
module="$(dirname "$torve")/libtorve_pictures.so"
data="$TEST_SCRATCH/data"
mkdir -p "$data"
cp "$(realpath "$2")"/data/*.DAT "$data"/
size=$(stat -c %s "$module")
# The module's own bytes, before its stamp and footer (platform/module_stamp.h).
body=$((16#$(tail -c 34 "$module" | cut -c1-16)))

# flip FILE OFFSET: one bit of the byte at OFFSET changed.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((byte ^ 4)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Each kind of module: a name and how to make it in place of DIR's module.
make_module() {
  local kind="$1" target="$2/libtorve_pictures.so"
  case "$kind" in
    whole) cp "$module" "$target" ;;
    truncated_in_its_code) head -c 65536 "$module" >"$target" ;;
    truncated_by_half) head -c $((size / 2)) "$module" >"$target" ;;
    truncated_keeping_the_footer) { head -c 65536 "$module"; tail -c 200 "$module"; } >"$target" ;;
    bit_flipped_code) cp "$module" "$target" && flip "$target" 65536 ;;
    bit_flipped_debug_info) cp "$module" "$target" && flip "$target" $((body - 4096)) ;;
    bit_flipped_header) cp "$module" "$target" && flip "$target" 18 ;;
    bit_flipped_stamp) cp "$module" "$target" && flip "$target" $((body + 2)) ;;
    unstamped) head -c "$body" "$module" >"$target" ;;
    empty) : >"$target" ;;
    fifo) mkfifo "$target" ;;
    directory) mkdir "$target" ;;
    device) ln -s /dev/zero "$target" ;;
    dangling_link) ln -s "$2/nowhere.so" "$target" ;;
  esac
}

# picture KIND EXPECTED_STATUS MESSAGE: curve's SVG and quote's PDF from a
# copy of the program beside a module of that kind.
picture() {
  local kind="$1" expected="$2" message="$3" dir="$TEST_SCRATCH/$1"
  mkdir -p "$dir" && cp "$torve" "$dir/torve" && make_module "$kind" "$dir" || return 1
  local command status
  for command in "curve --format svg" "quote --energy 50000 --format pdf"; do
    rm -f "$dir/out" "$dir/err"
    # shellcheck disable=SC2086
    timeout 20 "$dir/torve" $command --dir "$data" --demand 250 -o "$dir/out" \
      </dev/null >"$dir/stdout" 2>"$dir/err"
    status=$?
    if [ "$status" -ne "$expected" ]; then
      echo "$kind, $command: status $status, expected $expected; $(cat "$dir/err")" >&2
      return 1
    fi
    if [ "$expected" -eq 1 ]; then
      grep -q "^torve ${command%% *}: cannot load $dir/libtorve_pictures.so: $message" "$dir/err" ||
        { echo "$kind, $command: $(cat "$dir/err")" >&2; return 1; }
      [ ! -s "$dir/out" ] || { echo "$kind: an output was written" >&2; return 1; }
    fi
  done
}

every_kind() {
  local failures=0
  picture whole 0 "" || failures=1
  picture truncated_in_its_code 1 "it carries no build stamp" || failures=1
  picture truncated_by_half 1 "it carries no build stamp" || failures=1
  picture truncated_keeping_the_footer 1 "it " || failures=1
  picture bit_flipped_code 1 "it is damaged" || failures=1
  picture bit_flipped_header 1 "it is damaged" || failures=1
  picture bit_flipped_debug_info 1 "it is damaged" || failures=1
  picture bit_flipped_stamp 1 "it is from another build of the program" || failures=1
  picture unstamped 1 "it carries no build stamp" || failures=1
  picture empty 1 "it carries no build stamp" || failures=1
  picture fifo 1 "it is not a regular file" || failures=1
  picture directory 1 "it is not a regular file" || failures=1
  picture device 1 "it is not a regular file" || failures=1
  picture dangling_link 1 "No such file or directory" || failures=1
  return "$failures"
}
check "a damaged, cut, unstamped or irregular module is refused before it is loaded" every_kind

# A PNG of 10,000 x 10,000 pixels needs 400 MB: under a smaller address
# space cairo cannot make it, and the program says so. (The sanitizers'
# shadow memory needs more address space than any such limit.)
png_out_of_memory() {
  if grep -q __asan_init "$torve"; then
    echo "skipped under the sanitizers"
    return 0
  fi
  local status
  (
    ulimit -v 300000
    exec timeout 60 "$torve" curve --dir "$data" --demand 250 --format png --width 10000 \
      --height 10000 -o "$TEST_SCRATCH/big.png" </dev/null >"$TEST_SCRATCH/stdout" 2>"$TEST_SCRATCH/err"
  )
  status=$?
  [ "$status" -eq 1 ] || { echo "status $status: $(cat "$TEST_SCRATCH/err")" >&2; return 1; }
  grep -qx "torve curve: cannot draw the chart: out of memory" "$TEST_SCRATCH/err" &&
    [ ! -s "$TEST_SCRATCH/big.png" ]
}
check "a picture too large for the memory left is exit 1 with the message" png_out_of_memory

# The pictures' font comes from an application font configuration of the one
# font file: no system font configuration is read, no font directory listed.
one_font_only() {
  if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: strace cannot trace here"
    return 0
  fi
  # (LeakSanitizer cannot run under ptrace.)
  ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=open,openat,stat,newfstatat,access \
    -o "$TEST_SCRATCH/trace" "$torve" curve --dir "$data" --demand 250 --format svg -o "$TEST_SCRATCH/font.svg" \
    </dev/null >/dev/null 2>"$TEST_SCRATCH/err" || return 1
  grep -q "DejaVuSans.ttf" "$TEST_SCRATCH/trace" &&
    ! grep -E "fonts\.conf|/etc/fonts|/usr/share/fonts/[^\"]*\"[^D]|\.cache/fontconfig" \
      "$TEST_SCRATCH/trace" | grep -v "dejavu/DejaVuSans" | grep -q .
}
check "pictures load their one font and never the system's font configuration" one_font_only

finish
