#!/usr/bin/env bash
# Installs what the build needs (scripts/install-deps.sh: as root, or through sudo), then builds
# the two programs and what they install, without the tests, benchmarks and fuzzers, in a
# folder of its own, and the Debian package there: build-package/notafiscal_<version>_<arch>.deb,
# whose library dependencies come from dpkg-shlibdeps. Install it with
# `apt-get install ./build-package/notafiscal_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNF_BUILD_TESTS=OFF >&2
cmake --build build-package >&2
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/notafiscal_*.deb
