#!/usr/bin/env bash
# Starts or stops a private MariaDB server for the tests: its own data folder,
# socket and port on 127.0.0.1, never the system service. The tests read the
# port and the administrator's account from DIR/port and DIR/admin.
#   mariadb.sh start DIR [server option...]   (e.g. --sql-mode= for a lax server)
#   mariadb.sh stop DIR
set -euo pipefail
cmd=$1
# Absolute: the server resolves a relative data folder against its own base
# folder, not the caller's working folder.
dir=$(realpath -m -- "$2")
case "$cmd" in
start)
  if [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null; then
    kill -TERM "$(cat "$dir/mysqld.pid")" || true
    for _ in $(seq 1 100); do kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  # A temporary folder of its own: a server that starts (also to install)
  # deletes the "#sql*" files in its temporary folder, those of other
  # servers' running statements too.
  mkdir -p "$dir/tmp"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()' 2>/dev/null \
         || echo $((20000 + RANDOM % 20000)))
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" --skip-test-db --tmpdir="$dir/tmp" \
    >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; exit 1; }
  mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
    --tmpdir="$dir/tmp" --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --user="$(id -un)" \
    --log-error="$dir/error.log" --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    "${@:3}" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  admin_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
CREATE USER 'testadmin'@'%' IDENTIFIED BY '$admin_password';
GRANT ALL PRIVILEGES ON *.* TO 'testadmin'@'%' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  echo "$port" >"$dir/port"
  printf 'testadmin\n%s\n' "$admin_password" >"$dir/admin"
  chmod 600 "$dir/admin"
  echo "MariaDB ready on 127.0.0.1:$port"
  ;;
stop)
  if [ -f "$dir/mysqld.pid" ]; then
    pid=$(cat "$dir/mysqld.pid")
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  echo "MariaDB stopped"
  ;;
esac
