#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh                    build/ (Release with debug info, the system compiler)
#   scripts/build.sh asan [TARGET...]   build-asan/ (clang, AddressSanitizer and
#                                       UndefinedBehaviorSanitizer, with the fuzzers); only the
#                                       named targets when given (e.g. "fuzzers")
# NF_WERROR=ON in the environment makes every compiler warning of build/ an error (test.sh, so
# CI fails on a new warning); the choice stays in build/'s cache until changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = asan ]; then
  shift
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNF_SANITIZE=ON >/dev/null
  targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build build-asan "${targets[@]}"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${NF_WERROR:+-DNF_WERROR=$NF_WERROR} >/dev/null
  cmake --build build
fi
