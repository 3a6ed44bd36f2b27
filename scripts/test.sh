#!/usr/bin/env bash
# Builds and tests fizzrun: the release preset, the web preset (WebAssembly, played
# in headless Chromium by tests/web), then the asan preset (AddressSanitizer +
# UndefinedBehaviorSanitizer). Exits non-zero and names the failing stage on any
# failure.
#
#   scripts/test.sh [--no-unity]
#
# --no-unity also builds the no-unity preset, every file compiled on its own, so a file that
# leans on an include a neighbour in its unity group brought in fails (see docs/architecture.md).
set -euo pipefail

no_unity=0
for arg in "$@"; do
  case "$arg" in
    --no-unity) no_unity=1 ;;
    *) echo "usage: scripts/test.sh [--no-unity]" >&2; exit 2 ;;
  esac
done

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs="${FIZZRUN_JOBS:-$(nproc)}"  # FIZZRUN_JOBS: how many compiles and tests run at once
stage="setup"
trap 'rc=$?; if [[ $rc -ne 0 ]]; then echo "test.sh: FAILED at stage: $stage (exit $rc)" >&2; fi' EXIT

# Each stage says what it cost, so the CPU budget can be followed stage by stage.
run_stage() {
  stage="$1"
  shift
  echo "==> $stage"
  local TIMEFORMAT="    $stage: %R s wall, %U s user, %S s sys"
  time "$@"
}

run_stage "setup"                 scripts/setup.sh
run_stage "configure release"     cmake --preset release
run_stage "build release"         cmake --build --preset release -j"$jobs"
run_stage "test release"          ctest --preset release -j"$jobs"
run_stage "configure web"         cmake --preset web
run_stage "build web"             cmake --build --preset web -j"$jobs"
run_stage "test web"              tests/web/run.sh
run_stage "configure asan"        cmake --preset asan
run_stage "build asan"            cmake --build --preset asan -j"$jobs"
# The asan test preset sets intercept_tls_get_addr=0: the sanitizer runtime misreads the GL
# driver's dynamic TLS now and then, and its leak tracer crashes after a passing test.
run_stage "test asan"             ctest --preset asan -j"$jobs"
if [[ $no_unity -eq 1 ]]; then
  run_stage "configure no-unity"  cmake --preset no-unity
  run_stage "build no-unity"      cmake --build --preset no-unity -j"$jobs"
fi

stage="done"
echo "test.sh: all stages passed"
