#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt-get and runs the
# installed programs from /usr/bin against a temporary home: nfadmin --version, nfadmin init
# --demo (the database lands in the XDG data folder), and notafiscal under a private X server
# until its main menu shows; while it runs, nfadmin restore must refuse the database in use.
# Needs root (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

package=$(scripts/build-package.sh | tail -n 1)
echo "package: $package"
dpkg-query -W -f='${Status}' lintian 2>/dev/null | grep -q 'install ok installed' ||
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends lintian >/dev/null
lintian --fail-on error "$package"
"${as_root[@]}" apt-get install -y -qq "./$package" >/dev/null

work=$(mktemp -d)
app_pid=
xvfb_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset NOTAFISCAL_ENGINE_CONFIG

/usr/bin/nfadmin --version
/usr/bin/nfadmin init --demo
database=$XDG_DATA_HOME/notafiscal/C/nota_fiscal/database.sqlite3
[ -f "$database" ] || { echo "FAIL: no database at $database" >&2; exit 1; }
/usr/bin/nfadmin backup "$work/backup.sqlite3"

# A private X server on the first free display; the main menu is the window named Form1.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
# A loaded machine may take a while to bring the X server up: wait up to 60 s, and say so.
for _ in $(seq 300); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.2; done
xwininfo -root >/dev/null 2>&1 || { echo "FAIL: the X server on $DISPLAY did not start" >&2; exit 1; }
/usr/bin/notafiscal >"$work/notafiscal.log" 2>&1 &
app_pid=$!
shown=
for _ in $(seq 150); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Form1"'; then shown=yes; break; fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$shown" ] || { echo "FAIL: the main menu did not show" >&2; cat "$work/notafiscal.log" >&2; exit 1; }
echo "main menu shown by /usr/bin/notafiscal"

if /usr/bin/nfadmin restore "$work/backup.sqlite3" 2>"$work/restore.err"; then
  echo "FAIL: restore replaced the database of a running program" >&2; exit 1
fi
grep -q 'is open in another process' "$work/restore.err" || { cat "$work/restore.err" >&2; exit 1; }
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
app_pid=
/usr/bin/nfadmin restore "$work/backup.sqlite3"
/usr/bin/nfadmin check
echo "package: ok"
