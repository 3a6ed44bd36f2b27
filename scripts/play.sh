#!/usr/bin/env bash
# Sets up, builds the release preset and starts the game: in a window when a
# display is available, otherwise the headless demo. Extra arguments are passed
# on to the game.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

game="build/release/fizzrun"
demo="content/demo.fzs"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi

echo "play: no display found; running the headless demo"
if [[ -f "$demo" ]]; then
  exec "$game" --headless --script "$demo" "$@"
fi
echo "play: $demo not found; running headless without a script"
exec "$game" --headless "$@"
