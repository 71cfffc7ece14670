#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer and the sanitizers (outside the CMake
# build) and runs each for the given number of seconds.
#   fuzz/run.sh [seconds-per-target]
# Corpora and crash inputs go to build-fuzz/; a crash stops the script.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out"

common_sources=(
  "$root/platform/video_memory.cpp"
  "$root/screen/number_text.cpp"
  "$root/screen/number_writer.cpp"
  "$root/screen/picture_format.cpp"
  "$root/screen/rounded_digits.cpp"
)
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -I"$root"
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -D_GLIBCXX_ASSERTIONS -Wall -Wextra -Werror -ffp-contract=off)

for target in "$root"/fuzz/*_fuzz.cpp; do
  name="$(basename "$target" .cpp)"
  echo "== $name: building"
  clang++ "${flags[@]}" "$target" "${common_sources[@]}" -o "$out/$name"
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  dictionary=()
  if [[ -f "$root/fuzz/$name.dict" ]]; then dictionary=(-dict="$root/fuzz/$name.dict"); fi
  echo "== $name: running for ${seconds}s"
  (cd "$out" && ./"$name" "${dictionary[@]}" -max_total_time="$seconds" -max_len=512 \
     -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus")
done
