#!/usr/bin/env bash
# Loopback benchmarks of torve serve with wrk: quotes per second with
# keep-alive at 1, 2 and 4 server threads, the p99 latency at half the peak
# rate (wrk paces each connection with its delay()), and /v1/batch rows per
# second. The server's log goes to a file, as it would in service.
#   tools/serve_bench.sh [TORVE] [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
torve="$(realpath "${1:-$root/build/torve}")"
seconds="${2:-5}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/torve-bench.XXXXXX")"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
cp "$root"/data/*.DAT "$scratch"/

start() {
  "$torve" serve --dir "$scratch" --listen 127.0.0.1:0 --threads "$1" 2>"$scratch/log" &
  pid=$!
  for _ in $(seq 100); do
    port="$(sed -n 's|.*on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$scratch/log")"
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "serve_bench: the server did not start" >&2
  exit 1
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

cat >"$scratch/quote.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"demand": 250, "energy": 50000, "rkva": 5, "tax": 6}'
local pace = tonumber(os.getenv("PACE_MS") or "0")
function delay() return pace end
function done(summary, latency, requests)
  io.write(string.format("requests/s %.0f  p50 %.3f ms  p99 %.3f ms  errors %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.errors.status + summary.errors.connect +
    summary.errors.read + summary.errors.write + summary.errors.timeout))
end
LUA

quotes() {  # threads connections -> "requests/s N ..."
  PACE_MS="${3:-0}" wrk -t "$1" -c "$2" -d "${seconds}s" -s "$scratch/quote.lua" \
    "http://127.0.0.1:$port/v1/quote" | tail -1
}

echo "== POST /v1/quote, keep-alive, ${seconds} s each"
for threads in 1 2 4; do
  start "$threads"
  line="$(quotes "$threads" $((threads * 16)))"
  echo "server threads $threads: $line"
  if [ "$threads" -eq 1 ]; then
    peak="$(echo "$line" | awk '{print $2 + 0}')"
    [ "$peak" -gt 1 ] || { echo "serve_bench: no quotes were answered" >&2; exit 1; }
    # Half the peak: 16 connections, each paced to peak/32 requests a second.
    pace="$(awk -v peak="$peak" 'BEGIN { printf "%d", 1000 * 16 / (peak / 2) }')"
    echo "server threads 1 at half the peak (~$((peak / 2))/s, pace ${pace} ms per connection): $(quotes 1 16 "$pace")"
  fi
  stop
done

echo "== POST /v1/batch"
rows=500000
{
  echo "customer,period,demand_kw,energy_kwh,rkva,tax_percent"
  awk -v n="$rows" 'BEGIN { for (i = 1; i <= n; i++) printf "C%d,2026-01,%d,%d,0,6\n", i, 20 + i % 900, 5000 + i % 250000 }'
} >"$scratch/rows.csv"
for threads in 1 4; do
  start "$threads"
  took="$(curl -s -o "$scratch/out.csv" -w '%{time_total}' -H 'Content-Type: text/csv' \
    --data-binary @"$scratch/rows.csv" "http://127.0.0.1:$port/v1/batch")"
  lines="$(($(wc -l <"$scratch/out.csv") - 1))"
  echo "server threads $threads: $lines rows in ${took} s: $(awk -v r="$lines" -v t="$took" 'BEGIN { printf "%.0f", r / t }') rows/s"
  stop
done
