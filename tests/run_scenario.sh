#!/usr/bin/env bash
# Runs one headless script through the game and checks how it ended.
#
#   run_scenario.sh GAME SCRIPT CONTENT SAVE_DIR
#
# Comment lines in the script may say:
#   # expect-exit: N        the exit status the run must end with (default 0)
#   # expect-error: TEXT    text the run's standard error must contain (may repeat)
#   # expect-log: TEXT      text the run's log file must contain (may repeat)
#   # content: DIR          a content folder, relative to the repository root, instead of CONTENT
#   # levels: DIR           level templates, relative to the repository root, written over a
#                           copy of the content's own (the behaviour scenarios play the fixture's
#                           first levels, tests/fixtures/levels/first_five, not the game's design)
#   # args: OPTIONS         more options for the game
#   # check: deterministic  run twice from fresh save folders; standard output must match
#   # then: SCRIPT          after the run, start the game again on the same save folder with
#                           SCRIPT (relative to this script's folder); it must exit 0
#
# Every line the game prints on standard output must be one JSON object; dump and inspect lines
# must carry exactly their keys. Standard error carries warnings and errors only, unless the
# options ask for --verbose.
set -uo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: run_scenario.sh GAME SCRIPT CONTENT SAVE_DIR" >&2
  exit 2
fi
game="$1" script="$2" content="$3" save="$4"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 2

directive() { sed -n "s/^# $1: //p" "$script"; }

expected_exit="$(directive expect-exit)"
expected_exit="${expected_exit:-0}"
[[ -n "$(directive content)" ]] && content="$(directive content)"
read -r -a extra <<<"$(directive args)"

[[ -n "$save" && "$save" != "/" ]] || { echo "run_scenario: bad save folder \"$save\"" >&2; exit 2; }
rm -rf "$save"
mkdir -p "$save"

levels="$(directive levels)"
if [[ -n "$levels" ]]; then
  cp -R "$content" "$save/content" && cp "$levels"/*.json "$save/content/templates/" ||
    { echo "run_scenario: cannot put the levels of \"$levels\" over a copy of the content" >&2; exit 2; }
  content="$save/content"
fi

# run NAME: runs the game once; leaves NAME.out, NAME.err and NAME.status in the save folder.
run() {
  "$game" --headless --script "$script" --content "$content" --save-dir "$save/$1" \
    ${extra[@]+"${extra[@]}"} >"$save/$1.out" 2>"$save/$1.err"
  echo $? >"$save/$1.status"
}

fail() {
  echo "run_scenario: $(basename "$script"): $*" >&2
  echo "--- standard error:" >&2
  cat "$save/first.err" >&2
  exit 1
}

run first
status="$(cat "$save/first.status")"
[[ "$status" == "$expected_exit" ]] || fail "exit status $status, expected $expected_exit"

while IFS= read -r text; do
  [[ -z "$text" ]] && continue
  grep -qF -- "$text" "$save/first.err" || fail "standard error does not contain: $text"
done < <(directive expect-error)

while IFS= read -r text; do
  [[ -z "$text" ]] && continue
  grep -qF -- "$text" "$save/first/fizzrun.log" || fail "the log does not contain: $text"
done < <(directive expect-log)

if [[ " ${extra[*]-} " != *" --verbose "* ]]; then
  chatter="$(grep -vE '^(warning|error): ' "$save/first.err")"
  [[ -z "$chatter" ]] || fail "standard error carries more than warnings and errors: $chatter"
fi

python3 - "$save/first.out" <<'EOF' || fail "unexpected standard output (above)"
import json, sys

DUMP = {"frame", "time", "timeScale", "state", "blocks", "crowd", "panels", "buttons", "sounds", "haptics",
        "log", "analytics"}
INSPECT = {"path", "active", "activeInHierarchy", "tag", "layer", "position", "rotation", "scale",
           "localPosition", "components"}
ok = True
with open(sys.argv[1]) as out:
    for number, line in enumerate(out, 1):
        try:
            value = json.loads(line)
        except ValueError as e:
            print(f"output line {number} is not JSON ({e}): {line.rstrip()}", file=sys.stderr)
            ok = False
            continue
        keys = set(value) if isinstance(value, dict) else set()
        if not (keys == DUMP or keys == INSPECT):
            print(f"output line {number} is neither a dump nor an inspection: {sorted(keys)}",
                  file=sys.stderr)
            ok = False
sys.exit(0 if ok else 1)
EOF

next="$(directive then)"
if [[ -n "$next" ]]; then
  "$game" --headless --script "$(dirname "$script")/$next" --content "$content" \
    --save-dir "$save/first" >"$save/then.out" 2>"$save/then.err" ||
    { cat "$save/then.err" >&2; fail "the next start ($next) failed"; }
fi

if [[ "$(directive check)" == *deterministic* ]]; then
  run second
  [[ "$(cat "$save/second.status")" == "$status" ]] || fail "the second run ended differently"
  diff "$save/first.out" "$save/second.out" >&2 || fail "the second run printed something else"
fi
exit 0
