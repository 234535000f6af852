#!/usr/bin/env bash
# In integer mode, F11 puts the window on the whole screen, the frame enlarged
# by the largest whole factor that fits (3 on this 1940x1500 screen), centred on black, with
# the mouse pointer hidden; F11 again gives the 640x480 window back, pointer
# shown. Held, the key switches once. The choice survives a restart, and a
# garbage settings file starts the plain game. With E2E_WM set, a window
# manager makes the window full screen; without, the game takes the screen
# itself.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/display_lib.sh"
E2E_SCREEN=1940x1500x24 e2e_start "$@"
use_scratch_copy
SCREEN=1940x1500+0+0
FRAME=1920x1440+10+30  # 640x480 times 3, centred
GAME_ARGS=(--scale-mode integer)

# The black around the frame: every pixel of the four bands.
expect_black_border() {
  local band
  for band in 1940x30+0+0 1940x30+0+1470 10x1440+0+30 10x1440+1930+30; do
    screenshot_area border "$band"
    local w=${band%%x*} rest=${band#*x}
    local h=${rest%%+*}
    (($(colour_pixels border 000000) == w * h)) || fail "the band $band around the frame is not all black"
  done
}

open_game
window=$(window_geometry)
shot plain_menu

press_f11 "$SCREEN"
expect_frame fullscreen_menu "$FRAME" 3 plain_menu
expect_black_border
screenshot_area fullscreen "$SCREEN"
expect_pointer hidden

press_f11 "$window"
expect_pointer visible
shot back_in_window
expect_same back_in_window plain_menu

# Remembered: quit on the whole screen, and the next start is there again.
press_f11 "$SCREEN"
quit_with_escape
grep -qx "fullscreen = true" "$(settings_file)" || fail "full screen is not remembered: $(cat "$(settings_file)")"
open_game
wait_geometry "$SCREEN"
expect_frame restarted_fullscreen "$FRAME" 3 plain_menu
press_f11 "$window"
quit_with_escape
grep -qx "fullscreen = false" "$(settings_file)" || fail "the window is not remembered: $(cat "$(settings_file)")"
open_game
wait_geometry "$window"
quit_with_escape

[[ -z "${E2E_WM:-}" ]] || { expect_no_sanitizer_report; echo "PASS: F11 under $E2E_WM"; exit 0; }

# A garbage settings file: the plain game, a word on stderr, the file kept.
GAME_ARGS=()
head -c 4096 /dev/urandom >"$(settings_file)"
printf '\n[display]\nscale = banana\n' >>"$(settings_file)"
cp "$(settings_file)" "$E2E_TMP/garbage"
open_game
wait_geometry "$window"
shot garbage_menu
expect_same garbage_menu plain_menu
quit_with_escape
grep -q "ignored" "$E2E_TMP/game.err" || fail "nothing said of the garbage on stderr"
cmp -s "$(settings_file)" "$E2E_TMP/garbage" || fail "the garbage settings file was rewritten"
expect_no_sanitizer_report
echo "PASS: F11 switches to the whole screen and back, remembered"
