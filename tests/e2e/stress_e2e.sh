#!/usr/bin/env bash
# The end-to-end suite, run ROUNDS times (three unless told) while
# stress-ng keeps every core busy: the tests wait for what they expect, so a
# slow machine makes them slower, never red. Not part of the test command.
#   bash tests/e2e/stress_e2e.sh [build folder] [rounds]
# Needs stress-ng (apt-get install stress-ng).
set -uo pipefail
build=${1:-build}
rounds=${2:-3}
command -v stress-ng >/dev/null || { echo "stress-ng is not installed" >&2; exit 2; }
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "no ctest folder at $build" >&2; exit 2; }

cores=$(nproc)
stress-ng --cpu "$cores" --timeout 4h --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null' EXIT
sleep 5  # let the load build up
echo "stress-ng --cpu $cores running; load $(cut -d' ' -f1-3 /proc/loadavg)"

failed=0
for round in $(seq 1 "$rounds"); do
  start=$(date +%s)
  log="$build/stress-e2e-$round.log"
  if ctest --test-dir "$build" -L e2e --output-on-failure >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  echo "round $round: $result in $(($(date +%s) - start)) s; $(grep -E 'tests passed|tests failed' "$log");" \
    "load $(cut -d' ' -f1-3 /proc/loadavg) (log: $log)"
done
echo "$((rounds - failed)) of $rounds rounds passed under stress-ng --cpu $cores"
((failed == 0))
