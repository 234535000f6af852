#!/usr/bin/env bash
# Runs the browser tests in Debian's Chromium:
#   run.sh SITE_FOLDER DESKTOP_FRAME_TOOL WORK_FOLDER [TEST_FILE...]
# installs playwright-core (pinned in package-lock.json) into WORK_FOLDER with
# npm ci, and exits 77 (skipped) when there is no Chromium or npm to run with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$1 tool=$2 work=$3
shift 3
chromium=${SMUDGECLASH_CHROMIUM:-/usr/bin/chromium}
[[ -x "$chromium" ]] || { echo "SKIP: no Chromium at $chromium"; exit 77; }
command -v npm >/dev/null || { echo "SKIP: no npm"; exit 77; }
[[ -x "$tool" ]] || { echo "SKIP: no $tool (build the native tests first)"; exit 77; }

mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error)

tests=("$@")
((${#tests[@]} > 0)) || tests=("$here"/*.test.js)
export NODE_PATH="$work/node_modules" SMUDGECLASH_SITE="$site" SMUDGECLASH_DESKTOP_FRAME_TOOL="$tool"
export SMUDGECLASH_CHROMIUM="$chromium"
exec node --test "${tests[@]}"
