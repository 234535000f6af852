#!/usr/bin/env bash
# The browser build's budgets, taken on the built page:
#   size    the page's files, each compressed with gzip -9, and their total
#   start   navigation to the first frame on screen in headless Chromium, in a
#           fresh context each time (nothing cached), beside a bare page that
#           draws the same menu picture from a PNG onto a 640x480 canvas:
#           RUNS (8) runs of each in turns, medians and their ratio
#   ticks   the tick intervals over 60 s of a four-player match: mean, 99th
#           percentile and worst
# Usage: bench/measure_web.sh [site folder] [screenshot.png]
#   (default: build-web/site, made by scripts/build-web.sh). With a second
#   argument, also saves a screenshot of the page on a four-player match.
#   START_ONLY=1 skips the match.
# playwright-core comes from tests/web's lockfile (npm ci into build-web).
# Run it on a quiet machine: other work on the cores shows in every figure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(realpath "${1:-$here/../build-web/site}")
shot=${2:+$(realpath -m "$2")}
work=$(realpath -m "$site/../bench-web")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
total=0
for file in "$site"/*; do
  size=$(gzip -9 -c "$file" | wc -c)
  total=$((total + size))
  printf '%-34s %10d bytes gzipped (%d plain)\n' "$(basename "$file")" "$size" "$(stat -c %s "$file")"
done
printf '%-34s %10d bytes gzipped (budget 2097152)\n' "total" "$total"

mkdir -p "$work"
cp "$here/../tests/web/package.json" "$here/../tests/web/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH="$work/node_modules" SMUDGECLASH_SITE="$site" node "$here/measure_web.js" "$shot"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
