#!/usr/bin/env bash
# Installs what the build needs (scripts/install-deps.sh: as root, or through sudo), then builds
# the Debian package into build/: notafiscal_<version>_<arch>.deb, whose library dependencies
# come from dpkg-shlibdeps. Install it with `apt-get install ./build/notafiscal_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
ls build/notafiscal_*.deb
