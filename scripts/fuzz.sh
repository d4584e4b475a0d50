#!/usr/bin/env bash
# Runs each fuzzer for SECONDS (default 600) from its corpus in fuzz/corpus/, keeping what it
# finds there; a crash stops with the fuzzer's report and the input in the current folder.
# Uses the sanitizer build folder named by BUILD_DIR when set, else builds build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
if [ -z "${BUILD_DIR:-}" ]; then
  scripts/build.sh asan fuzzers
  BUILD_DIR=build-asan
fi
for fuzzer in fuzz_field_text fuzz_engine_config fuzz_sql_guards fuzz_report_file; do
  echo "== $fuzzer, ${seconds}s"
  "$BUILD_DIR/fuzz/$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 "fuzz/corpus/$fuzzer"
done
