#!/usr/bin/env bash
# A person's way around the game: the cursor, the credits and back, the FPS
# overlay, a two-player and a four-player match painted with held keys, each
# left with Escape for a clean menu, and Escape on the menu to quit.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
use_scratch_copy
open_game

left_margin="45x200+0+160"  # where the left column's cursor mark stands
overlay="70x25+570+455"

shot menu  # the cursor on "1P Game (Score)"
step Down menu menu_2p
expect_different menu menu_2p "$left_margin"
step Up menu_2p menu_1p
expect_same menu menu_1p

# The FPS overlay, on and off again.
type_keys f
shot fps_on
expect_different menu fps_on "$overlay"
type_keys f
shot fps_off
expect_same menu fps_off

# To "Credits" and in; out by select, in again, out by Escape.
step Right menu_1p menu_on_funny
step Down menu_on_funny menu_on_credits
step space menu_on_credits credits
step Return credits menu_from_credits
expect_same menu_on_credits menu_from_credits
step space menu_from_credits credits_again
expect_same credits credits_again
type_keys Escape
shot menu_from_credits_escape
expect_same menu_on_credits menu_from_credits_escape

# Left from "Credits" is "2P Game (War)": a match of two, both painting.
step Left menu_on_credits menu_2p_again
expect_same menu_2p menu_2p_again
step space menu_2p_again match_start
hold 1.5 Up a
shot match_two_players
expect_colour match_two_players 80FF80  # player 1
expect_colour match_two_players FF80FF  # player 2
type_keys Escape
shot menu_after_two
expect_same menu_2p menu_after_two

# Two rows down: four players, each holding its forward key.
step Down menu_after_two menu_3p
step Down menu_3p menu_4p
step space menu_4p match_start
hold 2 Up a KP_Add u
shot match_four_players
expect_colour match_four_players 80FF80
expect_colour match_four_players FF80FF
expect_colour match_four_players 80C0FF
expect_colour match_four_players FFFF80
type_keys Escape
shot menu_after_four
expect_same menu_4p menu_after_four

type_keys Escape
wait_exit 5
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape on the menu"
echo "PASS: menu, credits, overlay, two- and four-player matches, quit"
