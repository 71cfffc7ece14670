#!/usr/bin/env bash
# Instructions a picture costs, counted by callgrind over the whole process
# (start-up, loading the pictures module, font set-up, drawing, writing): an
# SVG, a PDF and a PNG chart and the PDF quote, each beside its target.
# Usage: tools/picture_instructions.sh [TORVE [DATA_DIR]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
torve="${1:-$root/build/torve}"
data="${2:-$root/data}"
if ! command -v valgrind >/dev/null; then
  echo "picture_instructions: valgrind is not installed (.ci/install-packages installs it)" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# instructions NAME TARGET_MILLIONS ARGUMENTS...: one run, its count against its target.
instructions() {
  local name="$1" target="$2"
  shift 2
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$torve" "$@" \
    --dir "$data" -o "$scratch/$name" 2>"$scratch/log" >/dev/null
  local count
  count=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/log")
  awk -v name="$name" -v count="$count" -v target="$target" \
    'BEGIN { printf "%-10s %7.1f M instructions (target under %s M)\n", name, count / 1e6, target }'
}

instructions "SVG chart" 25 curve --demand 250 --energy 50000 --format svg
instructions "PDF chart" 25 curve --demand 250 --energy 50000 --format pdf
instructions "PNG chart" 80 curve --demand 250 --energy 50000 --format png
instructions "PDF quote" 30 quote --demand 250 --energy 50000 --format pdf
