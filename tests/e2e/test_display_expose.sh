#!/usr/bin/env bash
# A paused window (another window has the focus, so no tick runs) that is
# covered and uncovered shows its last frame again at once, in the plain
# window and in an enlarged one (SDL's renderer).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/display_lib.sh"
E2E_SCREEN=1400x1000x24 e2e_start "$@"
use_scratch_copy
root=$(xwininfo -root | awk '/Window id:/ {print $4}')

for scale in 1 2; do
  GAME_ARGS=(--scale "$scale")
  open_game
  area=$(window_geometry)
  screenshot_area "before_$scale" "$area"
  timeout 5 xdotool windowfocus "$root" || fail "could not focus the root window"
  wait_caption "Smudgeclash [Pause]"
  IFS='x+' read -r w h x y <<<"$area"
  $X11_TOOL cover "$x" "$y" "$w" "$h" || fail "could not cover the window"
  deadline=$(($(now_ms) + 5000))
  until screenshot_area "after_$scale" "$area" && same "after_$scale" "before_$scale"; do
    (($(now_ms) < deadline)) || fail "scale $scale: the uncovered window shows $(differing "after_$scale" "before_$scale") other pixels"
    sleep 0.1
  done
  timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the game again"
  wait_caption "Smudgeclash"
  quit_with_escape
done
expect_no_sanitizer_report
echo "PASS: an uncovered paused window shows its frame again"
