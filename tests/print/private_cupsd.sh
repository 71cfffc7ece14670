#!/usr/bin/env bash
# A private CUPS scheduler for the printing tests, all under one directory: its
# own configuration, spool, logs and Unix socket (DIR/cups.sock), nothing of
# the system's CUPS touched. Queues: "torve" (raw, the default destination)
# and "torve-rejecting" (raw, not accepting jobs); their backend writes each
# job to DIR/jobs/job-<id>.prn.
#
#   private_cupsd.sh start DIR OWNER_PID   exit 0 when the queues are ready;
#                                          exit 77 with DIR/skip-reason when
#                                          CUPS cannot run here
#   private_cupsd.sh stop DIR
#
# The scheduler also stops by itself once OWNER_PID has ended.
set -u
action=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
export PATH="$PATH:/usr/sbin:/sbin"
export CUPS_SERVER="$dir/cups.sock"
export LC_ALL=C

skip() {
  printf '%s\n' "$*" > "$dir/skip-reason"
  exit 77
}

stop() {
  [ -f "$dir/cupsd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/cupsd.pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  rm -f "$dir/cupsd.pid"
}

start() {
  local owner=$3
  for tool in cupsd lpadmin lpstat cupsreject lp; do
    command -v "$tool" > /dev/null ||
      skip "CUPS is not installed ($tool missing): install cups, cups-client and cups-bsd"
  done
  local serverbin=""
  for candidate in /usr/lib/cups /usr/libexec/cups; do
    [ -x "$candidate/daemon/cups-exec" ] && serverbin=$candidate && break
  done
  [ -n "$serverbin" ] || skip "CUPS helper programs (daemon/cups-exec) not found"

  mkdir -p "$dir"/{conf,bin/backend,spool,tmp,cache,state,log,jobs} || skip "cannot create $dir"
  for part in "$serverbin"/*; do
    [ "$(basename "$part")" = backend ] || ln -s "$part" "$dir/bin/$(basename "$part")"
  done
  # Mode 0700: the scheduler then runs the backend as the user it runs as.
  install -m 0700 "$here/cups_test_backend.sh" "$dir/bin/backend/torvefile"

  cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin $dir/bin
DataDir /usr/share/cups
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup $(id -gn)
FileDevice No
CONF
  cat > "$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

  cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/cups-files.conf" \
    < /dev/null > "$dir/log/cupsd.out" 2>&1 &
  local pid=$!
  echo "$pid" > "$dir/cupsd.pid"
  (
    while kill -0 "$owner" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done
    kill "$pid" 2>/dev/null
  ) < /dev/null > /dev/null 2>&1 &

  local ready=""
  for _ in $(seq 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
      stop
      skip "cupsd did not start: $(tail -n 3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
    fi
    lpstat -r > /dev/null 2>&1 && ready=yes && break
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    stop
    skip "cupsd did not answer on $dir/cups.sock"
  fi

  if ! { lpadmin -p torve -v "torvefile:$dir/jobs" -E &&
         lpadmin -d torve &&
         lpadmin -p torve-rejecting -v "torvefile:$dir/jobs" -E &&
         cupsreject torve-rejecting; } > "$dir/log/setup.out" 2>&1; then
    stop
    skip "cannot set up the test queues: $(tr '\n' ' ' < "$dir/log/setup.out")"
  fi
}

case $action in
  start) start "$@" ;;
  stop) stop ;;
  *) echo "usage: $0 start DIR OWNER_PID | stop DIR" >&2; exit 2 ;;
esac
