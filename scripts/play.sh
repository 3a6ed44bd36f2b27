#!/usr/bin/env bash
# Sets up, builds the game in the release preset and starts it: in a window when a
# display is available, otherwise the headless demo, summed up in one line per
# moment worth a look (--json prints the driver's full dumps instead), on a
# save of its own. The build shows as one line of progress; its own output goes
# to the log it names.
# Other arguments are passed on to the game.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

log="build/play-build.log"
mkdir -p build
started=$SECONDS
say="play: building the game (its output in $log)"
# On a terminal the line counts up as the build goes; elsewhere it is written once.
if [[ -t 1 ]]; then tty=true; else tty=false; fi
$tty || printf '%s ...' "$say"
set +e
{ cmake --preset release && cmake --build --preset release --target fizzrun -j"$(nproc)"; } 2>&1 |
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if $tty && [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      printf '\r%s ... %s%%' "$say" "${BASH_REMATCH[1]}" >/dev/tty
    fi
  done >"$log"
built=${PIPESTATUS[0]}
set -e
$tty && printf '\r%s ...' "$say"
if [[ $built -ne 0 ]]; then
  echo " failed; its last lines:"
  tail -n 20 "$log" >&2
  exit "$built"
fi
echo " done in $((SECONDS - started)) s"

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
# The demo plays the first level on a save of its own, fresh each time, unless told otherwise: a
# second run shows the same, and the player's own progress stays as it is.
if [[ " ${args[*]-} " != *" --save-dir "* ]]; then
  rm -rf build/demo-save
  args=(--save-dir build/demo-save "${args[@]}")
fi
echo "play: no display found; running the headless demo"
if [[ -f "$demo" ]]; then
  exec "$game" --headless --script "$demo" ${args[@]+"${args[@]}"}
fi
echo "play: $demo not found; running headless without a script"
exec "$game" --headless ${args[@]+"${args[@]}"}
