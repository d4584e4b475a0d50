#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there: both
# programs, the desktop entry and the AppStream metainfo (validated by their own tools), the
# icons, the man pages and the package documents; and nfadmin report run from there.
#   check_installed_files.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
share=$prefix/share

for program in notafiscal nfadmin; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program not installed"
done
"$prefix/bin/nfadmin" --version | grep -q '^nfadmin (notafiscal) [0-9]' || fail "nfadmin --version"

desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -qx 'Name=notafiscal' "$desktop" || fail "Name is not the application title"
grep -qx 'Categories=Office;Finance;' "$desktop" || fail "Categories"
for key in GenericName Comment; do
  for lang in "" "\\[pt_BR\\]"; do
    grep -q "^$key$lang=" "$desktop" || fail "$key$lang missing"
  done
done
grep -q "^Name\[" "$desktop" && fail "Name is translated"
grep -qx "Icon=$id" "$desktop" || fail "Icon"

svg=$share/icons/hicolor/scalable/apps/$id.svg
png=$share/icons/hicolor/256x256/apps/$id.png
grep -q '<svg' "$svg" || fail "$svg"
file "$png" | grep -q 'PNG image data, 256 x 256' || fail "$png is not a 256 px PNG"

for page in notafiscal nfadmin; do
  man_page=$share/man/man1/$page.1.gz
  [ -f "$man_page" ] || fail "$man_page missing"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
zcat "$share/man/man1/nfadmin.1.gz" | grep -q 'EXIT STATUS' || fail "nfadmin.1 has no exit status"
for section in FILES ENVIRONMENT; do
  zcat "$share/man/man1/notafiscal.1.gz" | grep -q "^.SH $section" || fail "notafiscal.1: $section"
done
[ -f "$share/doc/notafiscal/copyright" ] || fail "copyright missing"

# The installed nfadmin finds its modules in the installed library folder.
for module in nfadmin-commands.so nfadmin-report.so; do
    ls "$prefix"/lib*/notafiscal/$module >/dev/null 2>&1 || fail "$module not installed"
done
export HOME=$prefix/home XDG_CONFIG_HOME=$prefix/home/config XDG_DATA_HOME=$prefix/home/data
unset NOTAFISCAL_ENGINE_CONFIG
"$prefix/bin/nfadmin" init --demo >/dev/null || fail "nfadmin init --demo"
"$prefix/bin/nfadmin" report 1 --text "$prefix/nota1.txt" >/dev/null || fail "nfadmin report"
grep -q 'Nota Fiscal' "$prefix/nota1.txt" || fail "the report has no title"
echo "installed files: ok"
