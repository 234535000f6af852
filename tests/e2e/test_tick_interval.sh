#!/usr/bin/env bash
# The frame timer never runs a tick early and never catches up after a late
# one: no interval between tick starts is shorter than the timer's 33 ms
# (less a little for the log's own scheduling jitter), however busy the
# machine is. The pace itself (mean and 99th percentile) depends on the
# machine: bench/measure_process.sh measures it. This test only reports it.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"

TICKS="$E2E_TMP/ticks.log"
start_game SMUDGECLASH_TICK_LOG="$TICKS"
wait_focused_window
wait_ticks 300
$X11_TOOL close "$WID"
wait_exit 10

"$E2E_PYTHON" - "$TICKS" "$ART/tick_interval.txt" <<'PY' || fail "a tick came early"
import sys
times = [float(line) for line in open(sys.argv[1]) if line.strip()]
gaps = sorted(b - a for a, b in zip(times, times[1:]))
mean = sum(gaps) / len(gaps)
report = "ticks %d intervals: mean %.2f ms, p99 %.2f ms, worst %.2f ms, best %.2f ms" % (
    len(times), mean, gaps[int(len(gaps) * 0.99)], gaps[-1], gaps[0])
print(report)
open(sys.argv[2], "w").write(report + "\n")
sys.exit(0 if gaps[0] >= 31.0 else 1)
PY
echo "PASS: tick interval"
