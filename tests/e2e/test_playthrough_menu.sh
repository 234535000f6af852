#!/usr/bin/env bash
# A person's way around the game: the cursor, the credits and back, the FPS
# overlay, a two-player and a four-player match painted with held keys, each
# left with Escape for a clean menu, and Escape on the menu to quit. Every
# step waits for the screen it expects and checks the state it reached.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
use_scratch_copy
open_game

overlay="70x25+570+455"

shot menu
at_mark menu 0 || fail "the cursor starts on $(mark menu), not on 1P Game"
press Down 1 menu_2p
press Up 0 menu_1p
expect_same menu menu_1p

# The FPS overlay, on and off again.
xdotool key f
shot_until different fps_on menu fps_on "$overlay"
expect_same menu fps_on "640x455+0+0"
xdotool key f
shot_until same fps_off menu fps_off

# To "Credits" and in; out by select, in again, out by Escape.
press Right 10 menu_on_funny
press Down 11 menu_on_credits
press space return credits
press Return 11 menu_from_credits
expect_same menu_on_credits menu_from_credits
press space return credits_again
expect_same credits credits_again
xdotool key Escape
shot_until at_mark menu_from_credits_escape menu_from_credits_escape 11
expect_same menu_on_credits menu_from_credits_escape

# Left from "Credits" is "2P Game (War)": a match of two, both painting.
press Left 1 menu_2p_again
expect_same menu_2p menu_2p_again
press space none match_start
hold 45 Up a
shot match_two_players
expect_colour match_two_players 80FF80  # player 1
expect_colour match_two_players FF80FF  # player 2
xdotool key Escape
shot_until at_mark menu_after_two menu_after_two 1
expect_same menu_2p menu_after_two

# Two rows down: four players, each holding its forward key.
press Down 3 menu_4p
press space none match_start
hold 60 Up a KP_Add u
shot match_four_players
expect_colour match_four_players 80FF80
expect_colour match_four_players FF80FF
expect_colour match_four_players 80C0FF
expect_colour match_four_players FFFF80
xdotool key Escape
shot_until at_mark menu_after_four menu_after_four 3
expect_same menu_4p menu_after_four

xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape on the menu"
echo "PASS: menu, credits, overlay, two- and four-player matches, quit"
