#!/usr/bin/env bash
# Runs the browser test of the web build (build/web, or FIZZRUN_WEB_DIR): installs the pinned
# playwright-core from package-lock.json into tests/web/node_modules, then node's test runner
# drives Debian's Chromium (/usr/bin/chromium, or CHROMIUM) through it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if ! command -v npm >/dev/null 2>&1; then
  echo "tests/web: npm not found (it comes with Node.js 20 or later)" >&2
  exit 1
fi
npm ci --no-audit --no-fund --loglevel=error
node --test
