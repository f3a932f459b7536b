#!/usr/bin/env bash
# The peak memory (VmHWM) of the real program at start on a large board: a
# local database of ROOMS rooms over DAYS days (1,000 x 1,100 by default, about
# 1.05 million actions, a note on 1 row in 17). Starts the program offscreen in
# a scratch folder, waits until it is idle (its window shown, the board built),
# prints VmHWM and VmRSS, and ends it.
#   bench/peak_memory.sh [build-dir] [rooms] [days]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
rooms="${2:-1000}"
days="${3:-1100}"
work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

cp "$here/sql/tersolins.sql" "$work/tersolins.sql"
printf '[Language]\r\nLanguage=Greek\r\n[Database]\r\nEngine=SQLite\r\n[SQLite]\r\nServer=\r\nUsername=\r\nPassword=\r\nDatabase=tersolins.db\r\n' \
    >"$work/User.ini"
echo "data: $rooms rooms, $days days, $(QT_QPA_PLATFORM=offscreen "$build/bench/bench_board" --write-data "$work/tersolins.db" "$rooms" "$days")"

cd "$work"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$build/tersolins" >"$work/out.log" 2>&1 &
pid=$!
# Idle: no CPU time used for two seconds.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
last=-1
quiet=0
for _ in $(seq 1 600); do
    sleep 0.5
    [ -d "/proc/$pid" ] || { echo "the program ended early:"; cat "$work/out.log"; exit 1; }
    now=$(ticks)
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    [ "$quiet" -ge 4 ] && break
done
grep -E '^(VmHWM|VmRSS)' "/proc/$pid/status"
