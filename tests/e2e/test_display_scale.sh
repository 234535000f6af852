#!/usr/bin/env bash
# --scale 2 opens a 1280x960 window whose every 2x2 block of pixels is one
# pixel of the plain 640x480 menu: the same frame, enlarged with sharp pixels.
# --scale 3 on a screen too small for it gives the largest window that fits:
# as large as the screen allows in fit mode, in whole factors in integer mode.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/display_lib.sh"
E2E_SCREEN=1400x1000x24 e2e_start "$@"
use_scratch_copy

open_game
shot plain_menu
quit_with_escape

GAME_ARGS=(--scale 2)
open_game
[[ "$(window_geometry)" =~ ^1280x960\+ ]] || fail "the window is $(window_geometry), expected 1280x960"
expect_frame scale2_menu "$(window_geometry)" 2 plain_menu
quit_with_escape
[[ "$(cat "$(settings_file)")" == *"scale = 2"* ]] || fail "--scale 2 is not remembered"

# Remembered: the next plain start is enlarged too; a scale that does not fit
# the screen gives the largest that does.
GAME_ARGS=()
open_game
[[ "$(window_geometry)" =~ ^1280x960\+ ]] || fail "the remembered scale gives $(window_geometry)"
quit_with_escape
GAME_ARGS=(--scale 3)
open_game
[[ "$(window_geometry)" =~ ^1333x1000\+ ]] || fail "--scale 3 on a 1400x1000 screen gives $(window_geometry)"
grep -q "does not fit the screen" "$E2E_TMP/game.err" || fail "no word on stderr of the smaller window"
expect_fitted scale3_fit_menu "$(window_geometry)" plain_menu
quit_with_escape
GAME_ARGS=(--scale 3 --scale-mode integer)
open_game
[[ "$(window_geometry)" =~ ^1280x960\+ ]] || fail "--scale 3 in integer mode on a 1400x1000 screen gives $(window_geometry)"
quit_with_escape
expect_no_sanitizer_report
echo "PASS: --scale 2 shows the plain frame enlarged, pixel for pixel"
