#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer and the sanitizers (outside the CMake
# build) and runs each for the given number of seconds.
#   fuzz/run.sh [seconds-per-target] [target ...]
# The targets are the names of fuzz/*_fuzz.cpp (data_file_fuzz, ...); all of
# them when none is named. Seeds are read from fuzz/corpus/<target>/; the grown
# corpora, the binaries and crash inputs go to build-fuzz/; a crash stops the
# script. Two runs may go at once: the build is locked, the runs are not.
set -euo pipefail
seconds="${1:-60}"
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
objects="$out/objects"
mkdir -p "$objects"

# Every project source a target may need, compiled once into one archive; each
# target takes from it only what it uses. The ncurses terminal and main() stay out.
common_sources=()
for folder in platform screen ui rates engine billing help options print compare analysis chart whatif meter cli server; do
  for source in "$root/$folder"/*.cpp; do
    case "$(basename "$source")" in ncurses_terminal*) continue ;; esac
    common_sources+=("$source")
  done
done
# The pictures' loader (not their drawing, which needs cairo), and the server's
# web files as the build embeds them.
common_sources+=("$root/pictures/picture_module.cpp" "$root/pictures/picture_names.cpp")
mkdir -p "$out/generated"
web_files="$(ls "$root"/server/web/* | paste -sd, -)"
cmake -DOUTPUT="$out/generated/server_web_files.cpp" -DFILES="$web_files" \
  -P "$root/server/embed_files.cmake"
common_sources+=("$out/generated/server_web_files.cpp")
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -I"$root"
       -fno-sanitize-recover=all
       -D_GLIBCXX_ASSERTIONS -Wall -Wextra -Werror -ffp-contract=off
       -DTORVE_PICTURES_MODULE='"libtorve_pictures.so"' -DTORVE_PICTURES_STAMP='"torve-pictures fuzz"'
       -DTORVE_SOURCE_DIR="\"$root\""
       -Wno-error=unused-private-field)
sanitizers=address,undefined

# An object is rebuilt when it is older than its source or any header it includes.
stale() {
  local object="$1"
  [[ -f "$object" && -f "$object.d" ]] || return 0
  local dependency
  for dependency in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$object.d"); do
    [[ "$dependency" -nt "$object" ]] && return 0
  done
  return 1
}

build_library() {
  local source object
  local archived=()
  for source in "${common_sources[@]}"; do
    object="$objects/$(basename "$(dirname "$source")")_$(basename "$source" .cpp).o"
    [[ "$source" == "$out"/* ]] && object="$objects/generated_$(basename "$source" .cpp).o"
    archived+=("$object")
    stale "$object" || continue
    echo "== compiling ${source#"$root"/}"
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link,$sanitizers -MMD -MF "$object.d" \
      -c "$source" -o "$object" &
    while (($(jobs -rp | wc -l) >= 2)); do wait -n; done
  done
  while (($(jobs -rp | wc -l) > 0)); do wait -n; done
  rm -f "$out/libtorve_fuzz.a"
  ar rcs "$out/libtorve_fuzz.a" "${archived[@]}"
}

max_length() {
  case "$1" in
    data_file_fuzz) echo 4096 ;;  # a catalogue and seven files
    batch_fuzz) echo 2048 ;;      # rows enough for many small blocks
    serve_request_fuzz) echo 2048 ;;  # a request with a small body
    defaults_fuzz) echo 1024 ;;
    meter_input_fuzz) echo 4096 ;;  # a few entries of a feed, or lines of a CSV
    *) echo 512 ;;
  esac
}

targets=()
if (($# == 0)); then
  for target in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$target" .cpp)"); done
else
  targets=("$@")
fi

exec 9>"$out/.build.lock"
flock 9
build_library
for name in "${targets[@]}"; do
  echo "== $name: building"
  clang++ "${flags[@]}" -fsanitize=fuzzer,$sanitizers "$root/fuzz/$name.cpp" \
    "$out/libtorve_fuzz.a" -ldl -lexpat -pthread -o "$out/$name"
done
flock -u 9
# fuzz/build.sh: the binaries only.
if [[ "${TORVE_FUZZ_BUILD_ONLY:-}" == 1 ]]; then exit 0; fi

for name in "${targets[@]}"; do
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  seeds=()
  if [[ -d "$root/fuzz/corpus/$name" ]]; then seeds=("$root/fuzz/corpus/$name"); fi
  dictionary=()
  if [[ -f "$root/fuzz/$name.dict" ]]; then dictionary=(-dict="$root/fuzz/$name.dict"); fi
  echo "== $name: running for ${seconds}s"
  (cd "$out" && ./"$name" "${dictionary[@]}" -max_total_time="$seconds" \
     -max_len="$(max_length "$name")" -timeout=10 \
     -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" "${seeds[@]}")
done
