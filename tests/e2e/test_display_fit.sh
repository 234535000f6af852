#!/usr/bin/env bash
# On a 1366x768 laptop screen, F11 fits the frame to the whole height: the
# menu at 1024x768, centred, black beside it, the same picture as the plain
# window at the centre of each of its pixels. "integer" mode gives the plain
# 1x frame there instead, and the choice is remembered. A resizable window
# follows the mode as it is resized.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/display_lib.sh"
E2E_SCREEN=1366x768x24 e2e_start "$@"
use_scratch_copy
SCREEN=1366x768+0+0

open_game
window=$(window_geometry)
shot plain_menu

# Fit is the default on the whole screen.
press_f11 "$SCREEN"
expect_fitted fit_menu 1024x768+171+0 plain_menu
expect_black fit_border 171x768+0+0 171x768+1195+0
screenshot_area fullscreen_fit "$SCREEN"
press_f11 "$window"
shot back_in_window
expect_same back_in_window plain_menu
press_f11 "$SCREEN"
quit_with_escape
grep -qx "scale-mode = fit" "$(settings_file)" || fail "fit is not written: $(cat "$(settings_file)")"

# Integer mode: the whole screen (remembered) with the largest whole factor, 1.
GAME_ARGS=(--scale-mode integer)
open_game
wait_geometry "$SCREEN"
expect_frame integer_menu 640x480+363+144 1 plain_menu
expect_black integer_border 1366x144+0+0 363x480+0+144
quit_with_escape
grep -qx "scale-mode = integer" "$(settings_file)" || fail "integer is not remembered: $(cat "$(settings_file)")"

# A resizable window, resized: fitted in fit mode, 1x in integer mode.
for mode in fit integer; do
  GAME_ARGS=(--windowed --resizable --scale-mode "$mode")
  open_game
  [[ "$(window_geometry)" =~ ^640x480\+ ]] || fail "the resizable window starts at $(window_geometry)"
  xdotool windowmove --sync "$WID" 0 0 windowsize --sync "$WID" 1000 700
  wait_geometry 1000x700+0+0
  x=0 y=0
  if [[ "$mode" == fit ]]; then
    expect_fitted resized_fit "933x700+$((x + 33))+$y" plain_menu
  else
    expect_frame resized_integer "640x480+$((x + 180))+$((y + 110))" 1 plain_menu
  fi
  quit_with_escape
done
grep -qx "resizable = true" "$(settings_file)" || fail "the resizable window is not remembered"
expect_no_sanitizer_report
echo "PASS: the whole screen and a resized window are filled in fit and integer mode"
