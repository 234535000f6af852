#!/usr/bin/env bash
# The first frame comes soon after start and shows the clean stone floor
# (greys 198..232) under the menu.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

start_game SMUDGECLASH_TICK_LOG="$E2E_TMP/ticks.log"
wait_window
xdotool windowfocus --sync "$WID"
deadline=$(($(now_ms) + 5000))
until [[ -s "$E2E_TMP/ticks.log" ]]; do
  (($(now_ms) < deadline)) || fail "no tick within 5 s of start"
  sleep 0.02
done
first=$(head -n1 "$E2E_TMP/ticks.log")
first_frame_ms=$(awk -v a="$first" -v b="$GAME_START_MS" 'BEGIN {printf "%.0f", a - b}')
echo "first frame $first_frame_ms ms after start" | tee "$ART/first_frame.txt"
# Loose: a loaded machine may be slow; the measure is in the artifact.
((first_frame_ms < 2000)) || fail "first frame $first_frame_ms ms after start"

# Three ticks on, the first frame has surely been presented.
until (($(wc -l <"$E2E_TMP/ticks.log") >= 3)); do
  (($(now_ms) < deadline + 55000)) || fail "fewer than three ticks within a minute of start"
  sleep 0.02
done
screenshot first_frame
share=$($X11_TOOL greyshare "$E2E_TMP/first_frame.ppm" 198 232 400)
echo "share of floor greys in rows 0..399: $share" | tee -a "$ART/first_frame.txt"
awk -v s="$share" 'BEGIN {exit !(s >= 0.05)}' || fail "the floor is not visible (floor-grey share $share)"
echo "PASS: first frame"
