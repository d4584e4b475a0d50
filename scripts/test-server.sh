#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on this machine only.
#   scripts/test-server.sh start SOCKET_DIR [PORT]
#                                             initdb into a temporary folder, start the server
#                                             listening on a Unix socket in SOCKET_DIR only
#                                             (no TCP), create the role notafiscal (allowed to
#                                             create databases) and its database notafiscal;
#                                             with PORT, on that port and also on TCP at
#                                             127.0.0.1 (the benchmark compares the two)
#   scripts/test-server.sh standby SOCKET_DIR PRIMARY_SOCKET_DIR
#                                             a streaming standby of the server started in
#                                             PRIMARY_SOCKET_DIR (pg_basebackup -R), listening on
#                                             a Unix socket in SOCKET_DIR; from then on every
#                                             commit on the primary waits for the standby to have
#                                             it (synchronous commit)
#   scripts/test-server.sh promote SOCKET_DIR  make the standby in SOCKET_DIR a primary
#   scripts/test-server.sh stop SOCKET_DIR    stop the server at once (-m immediate, as a crash
#                                             does) and remove everything it made
# The server does not flush its commits to disk unless TEST_SERVER_FSYNC=on (the benchmark sets
# it, so that a commit costs what it costs on a real server). TEST_SERVER_HUGE_PAGES sets the
# server's huge_pages (default try, PostgreSQL's own: used when the system has them reserved). As root the cluster belongs to
# the postgres user (initdb refuses root). Without the server binaries, start says so and
# exits 3; the tests that need the server then skip.
set -euo pipefail
action=${1:?start or stop}
socket_dir=${2:?socket folder}
port=${3:-5432}
listen=${3:+127.0.0.1}
fsync=${TEST_SERVER_FSYNC:-off}
huge_pages=${TEST_SERVER_HUGE_PAGES:-try}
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

psql_at() { "$bindir/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$1" -p "$port" -U postgres -d postgres -c "$2"; }

case $action in
stop) stop ;;
standby)
  primary=${3:?socket folder of the primary}
  port=5432
  stop
  mkdir -p "$socket_dir"
  chmod 0777 "$socket_dir"
  "${as_owner[@]}" "$bindir/pg_basebackup" -h "$primary" -p "$port" -U postgres -D "$state" -R \
    --checkpoint=fast --wal-method=stream
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$state" -l "$state/server.log" -w \
    -o "-c listen_addresses='' -c port=$port -c unix_socket_directories='$socket_dir' -c fsync=$fsync" \
    start >/dev/null
  # Only now, so that the standby's copy of the settings asks for no standby of its own.
  psql_at "$primary" "ALTER SYSTEM SET synchronous_standby_names = '*'" >/dev/null
  psql_at "$primary" "SELECT pg_reload_conf()" >/dev/null
  for _ in $(seq 300); do
    [ "$(psql_at "$primary" "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'sync'")" = 1 ] && exit 0
    sleep 0.1
  done
  echo "the standby did not catch up with the primary within 30 s" >&2
  exit 1
  ;;
promote)
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$state" -w promote >/dev/null
  ;;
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
    -o "-c listen_addresses='$listen' -c port=$port -c unix_socket_directories='$socket_dir' -c fsync=$fsync -c huge_pages=$huge_pages" \
    start >/dev/null
  psql() { "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$socket_dir" -p "$port" -U postgres -d postgres "$@"; }
  psql -c "CREATE ROLE notafiscal LOGIN CREATEDB"
  psql -c "CREATE DATABASE notafiscal OWNER notafiscal"
  ;;
*)
  echo "usage: $0 start SOCKET_DIR [PORT] | standby SOCKET_DIR PRIMARY_SOCKET_DIR |" \
    "promote SOCKET_DIR | stop SOCKET_DIR" >&2
  exit 2
  ;;
esac
