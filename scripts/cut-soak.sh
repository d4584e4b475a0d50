#!/usr/bin/env bash
# Cut soak: engine writes (new rows, edits, deletes, add-item INSERTs) over a TCP line that cuts
# the connection CUTS times (default 1000) at random byte offsets in either direction, against
# a throwaway PostgreSQL cluster of its own; each outcome is checked on the server. Ends with
# one line "C cuts, A acknowledged, L lost, D doubled, W wrongly reported failed" and fails when
# L, D or W is above 0.
#   scripts/cut-soak.sh [CUTS] [--workers N] [--seed S]
# Uses the build folder named by BUILD_DIR; without it, builds as ./test.sh does. Exits 3 when
# the PostgreSQL server binaries are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${BUILD_DIR:-}" ]]; then
  scripts/install-deps.sh >&2
  scripts/build.sh >&2
  BUILD_DIR=build
fi
socket_dir=$(mktemp -d /tmp/notafiscal-cut-soak.XXXXXX)
trap 'scripts/test-server.sh stop "$socket_dir"' EXIT
scripts/test-server.sh start "$socket_dir" >&2
cuts=1000
[[ $# -gt 0 && $1 != --* ]] && { cuts=$1; shift; }
"$BUILD_DIR/tests/reliability/cut_soak" "$socket_dir" "$cuts" "$@"
