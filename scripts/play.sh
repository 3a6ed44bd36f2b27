#!/usr/bin/env bash
# Sets up, builds the release preset and starts the game: in a window when a
# display is available, otherwise the headless demo, summed up in one line per
# moment worth a look (--json prints the driver's full dumps instead). Other
# arguments are passed on to the game.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

json=false
args=()
for arg in "$@"; do
  if [[ "$arg" == "--json" ]]; then json=true; else args+=("$arg"); fi
done

game="build/release/fizzrun"
demo="content/demo.fzs"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" ${args[@]+"${args[@]}"}
fi

$json || args=(--summary ${args[@]+"${args[@]}"})
echo "play: no display found; running the headless demo"
if [[ -f "$demo" ]]; then
  exec "$game" --headless --script "$demo" ${args[@]+"${args[@]}"}
fi
echo "play: $demo not found; running headless without a script"
exec "$game" --headless ${args[@]+"${args[@]}"}
