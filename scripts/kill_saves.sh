#!/usr/bin/env bash
# Kills a process N times while it saves progress (one block, then all four loaded blocks
# with SaveAllData) and checks the store after every kill: nothing lost, nothing mixed from
# two saves. The test command kills it 24 times; this runs a long campaign.
#
#   scripts/kill_saves.sh [N]     N defaults to 1000
set -euo pipefail

kills="${1:-1000}"
[[ "$kills" =~ ^[0-9]+$ ]] || { echo "usage: scripts/kill_saves.sh [N]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset release >/dev/null
cmake --build --preset release -j6 --target fizzrun_tests fizzrun_store_crash_child >/dev/null
FIZZRUN_STORE_KILLS="$kills" exec build/release/fizzrun_tests --gtest_filter='StoreCrash.*'
