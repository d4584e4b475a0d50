#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
# Only missing packages are installed; runs apt-get as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev libgl-dev
  qt6-tools-dev qt6-l10n-tools
  libsqlite3-dev sqlite3
  libpq-dev postgresql
  libgtest-dev libgmock-dev
  fonts-liberation
  poppler-utils
  xvfb x11-utils libxcb1-dev
  qt6-translations-l10n
  desktop-file-utils appstream file man-db
  dpkg-dev
  cups printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
