#!/usr/bin/env bash
# Starts or stops a CUPS scheduler of the tests' own, never the system's: its
# own configuration and folders, listening only on DIR/cups.sock, with one
# queue, TestQueue, that writes each print as a PDF to DIR/print.pdf and is the
# scheduler's default. Clients reach it with CUPS_SERVER=DIR/cups.sock.
# The scheduler runs the filters as the user lp, so its working folders live
# in a folder of /tmp that lp can reach (named in DIR/state); the scheduler
# ends by itself after 15 minutes should the stop step never come.
set -euo pipefail
cmd=$1
dir=$2

alive() { # a process that runs (a zombie does not count)
  local state
  [ -r "/proc/$1/stat" ] && read -r _ _ state _ <"/proc/$1/stat" && [ "$state" != Z ]
}

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    local pid
    pid=$(cat "$dir/cupsd.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do alive "$pid" || break; sleep 0.1; done
    rm -f "$dir/cupsd.pid"
  fi
  if [ -f "$dir/state" ]; then
    local state
    state=$(cat "$dir/state")
    case "$state" in
    /tmp/tersolins-cups.*) rm -rf "$state" ;;
    esac
    rm -f "$dir/state"
  fi
}

case "$cmd" in
start)
  stop
  rm -rf "$dir"
  mkdir -p "$dir"
  chmod 700 "$dir"   # the socket lets whoever reaches it manage the queue
  state=$(mktemp -d /tmp/tersolins-cups.XXXXXX)
  echo "$state" >"$dir/state"
  chmod 755 "$state"
  mkdir -p "$state/etc" "$state/spool/tmp"
  cat >"$state/etc/cups-files.conf" <<EOF
ServerRoot $state/etc
RequestRoot $state/spool
TempDir $state/spool/tmp
CacheDir $state/cache
StateDir $state/run
ErrorLog $state/error_log
AccessLog $state/access_log
PageLog $state/page_log
SystemGroup root
FileDevice Yes
EOF
  cat >"$state/etc/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
EOF
  timeout 900 cupsd -f -c "$state/etc/cupsd.conf" -s "$state/etc/cups-files.conf" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER="$dir/cups.sock"
  for _ in $(seq 1 100); do
    [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ] && break
    sleep 0.1
  done
  if ! lpadmin -p TestQueue -v "file://$dir/print.pdf" -E \
    -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd 2>"$dir/lpadmin.log" ||
    ! lpadmin -d TestQueue 2>>"$dir/lpadmin.log"; then
    cat "$dir/lpadmin.log" "$state/error_log" 2>/dev/null || true
    stop
    exit 1
  fi
  echo "CUPS ready on $dir/cups.sock"
  ;;
stop)
  stop
  echo "CUPS stopped"
  ;;
esac
