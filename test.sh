#!/usr/bin/env bash
# Installs what is missing, builds with every warning an error and runs every test offscreen (no
# display needed), then runs each fuzzer for a few seconds. With SANITIZE=1 (set by .ci/run) the
# whole suite runs a second time, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
NF_WERROR=ON scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "${SANITIZE:-0}" = 1 ]; then
  scripts/build.sh asan
  ctest --test-dir build-asan --output-on-failure -j2 "$@"
else
  scripts/build.sh asan fuzzers
  ctest --test-dir build-asan --output-on-failure -L fuzz "$@"
fi
