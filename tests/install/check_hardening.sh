#!/usr/bin/env bash
# Reads the built programs and modules as a distribution's hardening check would: position-
# independent executables, relocations read-only and bound at start (RELRO, BIND_NOW), the
# stack protector and fortified libc calls in use.
#   check_hardening.sh ELF...
set -euo pipefail
fail() { echo "FAIL: $1: $2" >&2; exit 1; }

for file in "$@"; do
  header=$(readelf -hW "$file")
  dynamic=$(readelf -dW "$file")
  segments=$(readelf -lW "$file")
  symbols=$(nm -D "$file")
  grep -Eq 'Type: +DYN' <<<"$header" || fail "$file" "not position-independent"
  grep -q GNU_RELRO <<<"$segments" || fail "$file" "no RELRO segment"
  grep -Eq 'BIND_NOW|FLAGS_1.*\bNOW\b' <<<"$dynamic" || fail "$file" "symbols not bound at start"
  grep -Eq ' U __stack_chk_fail(@|$)' <<<"$symbols" || fail "$file" "no stack protector"
  grep -Eq ' U __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "$file" "no fortified libc call"
  echo "$file: hardened"
done
