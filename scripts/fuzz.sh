#!/usr/bin/env bash
# A fuzz campaign: N seeded cases of one KIND of outside input played through the
# AddressSanitizer build, then the count of each ending (clean exit, one-line error, several
# error lines, failure without an error line, crash, sanitizer report, hang).
#
#   scripts/fuzz.sh KIND N        KIND: content, stored, script or authoring
#
# SEED (default 100000) is the first case's seed, JOBS (default 6) the runs at once. Cases that
# crash, hang, trip a sanitizer or fail silently are kept under build/asan/fuzz/ with their input.
set -euo pipefail

if [[ $# -ne 2 || ! "$1" =~ ^(content|stored|script|authoring)$ || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh content|stored|script|authoring N" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-6}"

cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs" --target fizzrun fizzrun-author fizzrun_fuzz >/dev/null
# The same sanitizer settings as the asan test preset.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1"
exec build/asan/fizzrun_fuzz --kind "$1" --cases "$2" --seed "${SEED:-100000}" --jobs "$jobs" \
  --timeout 120 --game build/asan/fizzrun --author build/asan/fizzrun-author --content content \
  --work build/asan/fuzz
