#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on this machine only.
#   scripts/test-server.sh start SOCKET_DIR [PORT]
#                                             initdb into a temporary folder, start the server
#                                             listening on a Unix socket in SOCKET_DIR only
#                                             (no TCP), create the role notafiscal (allowed to
#                                             create databases) and its database notafiscal;
#                                             with PORT, on that port and also on TCP at
#                                             127.0.0.1 (the benchmark compares the two)
#   scripts/test-server.sh stop SOCKET_DIR    stop the server and remove everything it made
# The server does not flush its commits to disk unless TEST_SERVER_FSYNC=on (the benchmark sets
# it, so that a commit costs what it costs on a real server). As root the cluster belongs to
# the postgres user (initdb refuses root). Without the server binaries, start says so and
# exits 3; the tests that need the server then skip.
set -euo pipefail
action=${1:?start or stop}
socket_dir=${2:?socket folder}
port=${3:-5432}
listen=${3:+127.0.0.1}
fsync=${TEST_SERVER_FSYNC:-off}
state=$socket_dir.data   # the cluster's data folder, beside the socket folder

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1 || true)
[ -x "$bindir/initdb" ] || bindir=$(dirname "$(command -v initdb 2>/dev/null || echo /none/initdb)")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi

stop() {
  if [ -f "$state/postmaster.pid" ]; then
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$state" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$state" "$socket_dir"
}

case $action in
stop) stop ;;
start)
  if [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL server binaries not found (install the postgresql package)" >&2
    exit 3
  fi
  stop
  mkdir -p "$state" "$socket_dir"
  chmod 0777 "$socket_dir"
  [ ${#as_owner[@]} -gt 0 ] && chown postgres "$state"
  chmod 0700 "$state"
  "${as_owner[@]}" "$bindir/initdb" -D "$state" --no-locale -E UTF8 -A trust -U postgres >/dev/null
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$state" -l "$state/server.log" -w \
    -o "-c listen_addresses='$listen' -c port=$port -c unix_socket_directories='$socket_dir' -c fsync=$fsync" \
    start >/dev/null
  psql() { "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$socket_dir" -p "$port" -U postgres -d postgres "$@"; }
  psql -c "CREATE ROLE notafiscal LOGIN CREATEDB"
  psql -c "CREATE DATABASE notafiscal OWNER notafiscal"
  ;;
*) echo "usage: $0 start SOCKET_DIR [PORT] | stop SOCKET_DIR" >&2; exit 2 ;;
esac
