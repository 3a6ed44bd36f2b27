#!/usr/bin/env bash
# Builds and tests fizzrun: the release preset, the web preset (WebAssembly, played
# in headless Chromium by tests/web), then the asan preset (AddressSanitizer +
# UndefinedBehaviorSanitizer). Exits non-zero and names the failing stage on any
# failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs="$(nproc)"
stage="setup"
trap 'rc=$?; if [[ $rc -ne 0 ]]; then echo "test.sh: FAILED at stage: $stage (exit $rc)" >&2; fi' EXIT

run_stage() {
  stage="$1"
  shift
  echo "==> $stage"
  "$@"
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
# The asan test preset sets intercept_tls_get_addr=0: GCC 12's sanitizer runtime misreads the GL
# driver's dynamic TLS now and then, and its leak tracer crashes after a passing test.
run_stage "test asan"             ctest --preset asan -j"$jobs"

stage="done"
echo "test.sh: all stages passed"
