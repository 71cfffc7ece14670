#!/usr/bin/env bash
# The real `torve serve` on loopback (a port the system picks), driven with
# curl and a raw-socket client: its limits, its token, its signals and its log.
# Arguments: the torve binary and the source directory.
set -uo pipefail
torve="$(realpath "$1")"
source_dir="$(realpath "$2")"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/torve-serve.XXXXXX")"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
data="$scratch/data"
mkdir -p "$data"
cp "$source_dir"/data/*.DAT "$data"/
passed=0
failed=0

check() {
  local name="$1"
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
  fi
}

# start_server LOG [options...]: starts torve serve on a free port; sets pid and port.
start_server() {
  local log="$1"
  shift
  "$torve" serve --dir "$data" --listen 127.0.0.1:0 "$@" 2>"$log" &
  pid=$!
  servers+=("$pid")
  for _ in $(seq 100); do
    port="$(sed -n 's|.*on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$log")"
    [ -n "$port" ] && return 0
    sleep 0.05
  done
  echo "the server did not start: $(cat "$log")" >&2
  return 1
}

# stop_server: SIGTERM, then its exit status in stopped.
stop_server() {
  kill -TERM "$pid"
  wait "$pid"
  stopped=$?
}

url() { echo "http://127.0.0.1:$port$1"; }
post() { curl -s -o "$scratch/body" -w '%{http_code}' -H 'Content-Type: application/json' "$@"; }

# A client on a raw socket: python3 client.py PORT SCRIPT, SCRIPT of lines
# "send TEXT" (\r\n as escapes), "sleep SECONDS", "signal PID SIGNAL", "read".
cat >"$scratch/client.py" <<'PY'
import os, signal, socket, sys, time
sock = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
received = b""
for line in sys.argv[2].split("\n"):
    verb, _, rest = line.partition(" ")
    if verb == "send":
        try:
            sock.sendall(rest.encode().decode("unicode_escape").encode("latin-1"))
        except OSError:
            break
    elif verb == "sendfile":
        with open(rest, "rb") as f:
            try:
                sock.sendall(f.read())
            except OSError:
                break
    elif verb == "sleep":
        time.sleep(float(rest))
    elif verb == "signal":
        pid, name = rest.split()
        os.kill(int(pid), getattr(signal, name))
    elif verb == "read":
        sock.settimeout(20)
        try:
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                received += chunk
        except OSError:
            pass
sys.stdout.buffer.write(received)
PY
client() { python3 "$scratch/client.py" "$port" "$1"; }

start_server "$scratch/log" --read-timeout 1 --write-timeout 2

same_as_quote() {
  local status
  status="$(post -d '{"demand": 250, "energy": 50000, "rkva": 5, "tax": 6}' "$(url /v1/quote)")"
  "$torve" quote --dir "$data" --demand 250 --energy 50000 --rkva 5 --tax 6 --format json \
    >"$scratch/quote"
  [ "$status" = 200 ] && cmp -s "$scratch/body" "$scratch/quote"
}
check "a quote over HTTP is the command line's JSON" same_as_quote

meter_over_http() {
  # Two months of hourly readings, over 1 MiB: the data's limit is the batch's.
  python3 - "$scratch/readings.csv" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write("meter,start,minutes,kwh\n")
    for meter in range(24):
        for hour in range(59 * 24):
            out.write("Meter number %d,2026-%02d-%02dT%02d:00:00Z,60,%d.5\n" % (
                meter, 1 + hour // (31 * 24), 1 + hour % (31 * 24) // 24 if hour < 31 * 24
                else 1 + (hour - 31 * 24) // 24, hour % 24, 10 + hour % 9))
PY
  local status
  status="$(curl -s -o "$scratch/body" -w '%{http_code}' -H 'Content-Type: text/csv' \
    --data-binary @"$scratch/readings.csv" "$(url '/v1/meter?tz=UTC&demand_window=60&summary=1')")"
  "$torve" meter --dir "$data" --tz UTC --demand-window 60 --summary "$scratch/readings.csv" \
    >"$scratch/meter" 2>/dev/null
  [ "$status" = 200 ] && [ "$(stat -c %s "$scratch/readings.csv")" -gt 1048576 ] &&
    [ "$(wc -l <"$scratch/body")" = 25 ] && cmp -s "$scratch/body" "$scratch/meter"
}
check "interval data over HTTP gives torve meter's bills" meter_over_http

oversized_body() {
  head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' ' ' >"$scratch/big"
  local status
  status="$(post --data-binary @"$scratch/big" "$(url /v1/quote)")"
  [ "$status" = 413 ] && grep -q '"detail": "the body is larger than 1048576 bytes"' "$scratch/body" &&
    [ "$(curl -s -o /dev/null -w '%{http_code}' "$(url /health)")" = 200 ]
}
check "a body over 1 MiB is refused with 413 and the server serves on" oversized_body

oversized_header() {
  local status
  status="$(curl -s -o "$scratch/body" -w '%{http_code}' -H "X-Filler: $(head -c 9000 /dev/zero | tr '\0' a)" "$(url /health)")"
  [ "$status" = 431 ]
}
check "a header over 8 KiB is refused with 431" oversized_header

slow_client() {
  # Half a request, then nothing: the read timeout (1 s here) closes the
  # connection, logged as 408, while other clients are served meanwhile.
  local started=$SECONDS
  client $'send POST /v1/quote HTTP/1.1\\r\\nHost: x\\r\\nContent-Length: 20\\r\\n\\r\\n{"dem\nread' \
    >"$scratch/slow" &
  local slow=$!
  sleep 0.3
  local health
  health="$(curl -s -o /dev/null -w '%{http_code}' "$(url /health)")"
  wait "$slow"
  [ "$health" = 200 ] && [ ! -s "$scratch/slow" ] && [ $((SECONDS - started)) -lt 10 ] &&
    grep -q '"POST /v1/quote" 408 0 [0-9]*us read timeout' "$scratch/log"
}
check "a slow client is cut off by the read timeout (logged 408), others are served" slow_client


access_log() {
  local before after
  before="$(grep -c '"GET /health"' "$scratch/log")"
  curl -s -o /dev/null "$(url /health)"
  sleep 0.1
  after="$(grep -c '"GET /health"' "$scratch/log")"
  [ "$after" -eq $((before + 1)) ] &&
    grep -qE '^127\.0\.0\.1 \[[0-9T:Z-]+\] "POST /v1/quote" 413 [0-9]+ [0-9]+us' "$scratch/log" ||
    { cat "$scratch/log" >&2; return 1; }
}
check "one access-log line per request on stderr" access_log

hangup_broken_family() {
  post -d '{"demand": 250, "energy": 50000}' "$(url /v1/quote)" >/dev/null
  cp "$scratch/body" "$scratch/before"
  cp "$data/ZRMEDIUM.DAT" "$scratch/ZRMEDIUM.DAT"
  truncate -s 40 "$data/ZRMEDIUM.DAT"
  kill -HUP "$pid"
  for _ in $(seq 50); do grep -q "could not be reloaded" "$scratch/log" && break; sleep 0.05; done
  post -d '{"demand": 250, "energy": 50000}' "$(url /v1/quote)" >/dev/null
  cmp -s "$scratch/body" "$scratch/before" || return 1
  grep -q "the one loaded before keeps serving" "$scratch/log" || return 1
  cp "$scratch/ZRMEDIUM.DAT" "$data/ZRMEDIUM.DAT"
  kill -HUP "$pid"
  for _ in $(seq 50); do grep -q "reloaded the family ZR" "$scratch/log" && return 0; sleep 0.05; done
  return 1
}
check "SIGHUP with a broken family logs it and keeps the old family serving" hangup_broken_family

stop_server
terminated() { [ "$stopped" -eq 0 ] && grep -q "torve serve: stopped" "$scratch/log"; }
check "SIGTERM stops the server with status 0" terminated

batch_upload_during_sigterm() {
  start_server "$scratch/log2" --read-timeout 10 || return 1
  {
    echo "customer,period,demand_kw,energy_kwh,rkva"
    for i in $(seq 20000); do echo "C$i,2026-01,250,$((i * 10)),0"; done
  } >"$scratch/rows.csv"
  local size half
  size="$(stat -c %s "$scratch/rows.csv")"
  half=$((size / 2))
  head -c "$half" "$scratch/rows.csv" >"$scratch/first"
  tail -c +$((half + 1)) "$scratch/rows.csv" >"$scratch/second"
  # Half the upload, SIGTERM, then the rest: the response comes whole.
  client "send POST /v1/batch HTTP/1.1\\r\\nHost: x\\r\\nContent-Type: text/csv\\r\\nContent-Length: $size\\r\\n\\r\\n
sendfile $scratch/first
sleep 0.3
signal $pid SIGTERM
sleep 0.3
sendfile $scratch/second
read" >"$scratch/batch"
  wait "$pid"
  local status=$?
  # An idle connection does not keep the server from stopping.
  grep -q '^HTTP/1.1 200' "$scratch/batch" && grep -q 'Transfer-Encoding: chunked' "$scratch/batch" &&
    grep -q 'Connection: close' "$scratch/batch" &&
    [ "$(grep -c ',ok,' "$scratch/batch")" -eq 20000 ] &&
    tail -c 5 "$scratch/batch" | od -c | grep -q '0  \\r  \\n  \\r  \\n' && [ "$status" -eq 0 ]
}
check "SIGTERM during a batch upload: the whole response, then status 0" batch_upload_during_sigterm

not_loopback() {
  "$torve" serve --dir "$data" --listen 0.0.0.0:0 >/dev/null 2>"$scratch/err"
  local status=$?
  [ "$status" -eq 2 ] && grep -q "is not a loopback address: serving it needs --token-file" "$scratch/err"
}
check "a non-loopback address without --token-file is refused before binding" not_loopback

bad_token() {
  printf 'the-token\n' >"$scratch/token"
  start_server "$scratch/log3" --token-file "$scratch/token" || return 1
  local none wrong right
  none="$(post -d '{}' "$(url /v1/quote)")"
  wrong="$(post -H 'Authorization: Bearer the-tokem' -d '{}' "$(url /v1/quote)")"
  right="$(post -H 'Authorization: Bearer the-token' -d '{}' "$(url /v1/quote)")"
  stop_server
  [ "$none" = 401 ] && [ "$wrong" = 401 ] && [ "$right" = 200 ]
}
check "with --token-file, a missing or wrong bearer token is 401" bad_token

connection_cap() {
  # Three connections are served at once; a fourth is told so.
  start_server "$scratch/log4" --max-connections 3 || return 1
  local idle=()
  for _ in 1 2 3; do
    client $'sleep 3' >/dev/null &
    idle+=($!)
  done
  # Until the server holds the three (a second where ss is missing).
  if command -v ss >/dev/null; then
    for _ in $(seq 100); do
      [ "$(ss -Htn state established "( sport = :$port )" | wc -l)" -ge 3 ] && break
      sleep 0.05
    done
  else
    sleep 1
  fi
  client $'send GET /health HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n\nread' >"$scratch/capped"
  wait "${idle[@]}"
  stop_server
  grep -q '^HTTP/1.1 503' "$scratch/capped"
}
check "connections past --max-connections are answered 503" connection_cap

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
