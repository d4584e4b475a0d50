#!/usr/bin/env bash
# Builds the Debian package into build/: notafiscal_<version>_<arch>.deb, whose library
# dependencies come from dpkg-shlibdeps. Install it with `apt-get install ./build/notafiscal_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
ls build/notafiscal_*.deb
