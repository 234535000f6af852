#!/usr/bin/env bash
# Computer players in the real game: started with --computer 2=hard
# --computer 3=easy, "3P Game (War)" from the menu plays seats 2 and 3 by
# themselves while player 1 stays idle: both their colours grow on the
# floor, player 1's stays one disc. Escape leaves for the menu (a match
# lasts five minutes; tests/computer_seats_test.cpp plays one to the
# results).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
use_scratch_copy
GAME_ARGS=(--computer 2=hard --computer 3=easy)
open_game

PINK=FF80FF BLUE=80C0FF GREEN=80FF80
floor="640x400+0+0"  # the playfield, above the status bar

shot menu
at_mark menu 0 || fail "the cursor starts on $(mark menu), not on 1P Game"
press Down 2 menu_3p
press space none match_start

# Every colour count goes up as the computers paint; nobody presses a key.
grows() {  # grows NAME COLOUR BEFORE: more pixels of COLOUR in NAME than BEFORE, by 1000
  (($(colour_pixels "$1" "$2" "$floor") > $3 + 1000))
}
shot_until grows early "early" $PINK 0
pink=$(colour_pixels early $PINK "$floor")
shot_until grows early_blue "early_blue" $BLUE 0
blue=$(colour_pixels early_blue $BLUE "$floor")
shot_until grows later "later" $PINK "$pink"
shot_until grows later_blue "later_blue" $BLUE "$blue"
green=$(colour_pixels later_blue $GREEN "$floor")
((green > 0 && green < 1500)) || fail "player 1, idle, shows $green green pixels, not one disc"
echo "pink $pink, then more; blue $blue, then more; green $green"

xdotool key Escape
shot_until at_mark menu_after menu_after 2
xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape on the menu"
expect_no_sanitizer_report
echo "PASS: two computers paint a three-player war by themselves"
