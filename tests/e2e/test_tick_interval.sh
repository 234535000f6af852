#!/usr/bin/env bash
# The frame timer's pace over a few hundred ticks: mean, 99th percentile and
# worst interval go to the artifact directory. Only a loose bound is checked.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

start_game SMUDGECLASH_TICK_LOG="$E2E_TMP/ticks.log"
wait_focused_window
sleep 10
$X11_TOOL close "$WID"
wait_exit 5

"$E2E_PYTHON" - "$E2E_TMP/ticks.log" "$ART/tick_interval.txt" <<'PY' || fail "tick interval out of bounds"
import sys
times = [float(line) for line in open(sys.argv[1]) if line.strip()]
gaps = sorted(b - a for a, b in zip(times, times[1:]))
if len(gaps) < 200:
    sys.exit("only %d ticks in 10 s" % (len(times)))
mean = sum(gaps) / len(gaps)
report = "ticks %d intervals: mean %.2f ms, p99 %.2f ms, worst %.2f ms, best %.2f ms" % (
    len(times), mean, gaps[int(len(gaps) * 0.99)], gaps[-1], gaps[0])
print(report)
open(sys.argv[2], "w").write(report + "\n")
# No catch-up: a late tick is never followed by a quick one.
sys.exit(0 if 30.0 <= mean <= 40.0 and gaps[0] >= 31.0 else 1)
PY
echo "PASS: tick interval"
