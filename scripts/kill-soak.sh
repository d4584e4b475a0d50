#!/usr/bin/env bash
# Kill soak: posters are killed with SIGKILL KILLS times (default 200) at random moments; after
# each kill the database must be sound and hold every post acknowledged. Ends with one line
# "K kills, A acknowledged, L lost, integrity ok I/K" and fails when L > 0 or I < K.
#   scripts/kill-soak.sh [KILLS] [--posters N]     (N posters on one database, each killed)
# Uses the build folder named by BUILD_DIR; without it, builds as ./test.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${BUILD_DIR:-}" ]]; then
  scripts/install-deps.sh >&2
  scripts/build.sh >&2
  BUILD_DIR=build
fi
exec "$BUILD_DIR/tests/reliability/kill_soak" "$@"
