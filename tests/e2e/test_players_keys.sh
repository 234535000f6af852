#!/usr/bin/env bash
# The Players screen in the real game: F2 on the menu opens it, and Escape
# returns to the very menu that was left. Player 1's forward is rebound to
# W on the screen: the choice lands in settings.ini, W drives player 1 in a
# match and Up no longer does, and after a restart (which reads the file's
# "[player1] forward = W") W still does. Keys held show on the screen.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
use_scratch_copy
SETTINGS="$XDG_CONFIG_HOME/smudgeclash/settings.ini"
GREEN=80FF80
floor="640x400+0+0"  # the playfield, above the status bar

# One action of a screen: the key held for three ticks of the game's count,
# fewer than the six that part two actions, then the debounce waited out.
act() {
  $X11_TOOL tap "$1" "$TICKS" 3 || fail "$1 could not be pressed"
  wait_ticks 7
}

# green_after NAME: a screenshot NAME, and the green pixels on its floor.
green_after() {
  shot "$1"
  colour_pixels "$1" $GREEN "$floor"
}

open_game
shot menu
xdotool key F2
wait_ticks 7
shot players
expect_different menu players
act Right                # to player 1's forward
shot players_forward
expect_different players players_forward
act space                # listen
type_keys w
type_keys Escape         # done with the slot
shot players_w
expect_different players_forward players_w
# The key test: keys held together show while held.
xdotool keydown w keydown a keydown q
shot players_held
xdotool keyup w keyup a keyup q
expect_different players_w players_held
shot players_let_go
expect_same players_w players_let_go
type_keys Escape         # back to the menu
shot menu_again
expect_same menu menu_again
grep -A3 '^\[player1\]' "$SETTINGS" | grep -qx 'forward = W' || fail "W is not remembered: $(cat "$SETTINGS")"

play_and_check() {  # play_and_check PREFIX: W paints player 1's colour, Up does not
  act space
  wait_ticks 10
  local start moved still
  start=$(green_after "$1_start")
  hold 15 Up
  still=$(green_after "$1_up")
  ((still == start)) || fail "Up still moves player 1 ($start -> $still green pixels)"
  hold 15 w
  moved=$(green_after "$1_w")
  ((moved > start + 500)) || fail "W does not move player 1 ($start -> $moved green pixels)"
  echo "$1: green $start, after Up $still, after W $moved"
  xdotool key Escape
  shot_until at_mark "$1_menu" "$1_menu" 0
}
play_and_check first
xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape on the menu"
expect_no_sanitizer_report

# A restart reads the binding back.
open_game
shot menu_restarted
play_and_check restarted
xdotool key Escape
wait_exit 10
expect_no_sanitizer_report
echo "PASS: a key rebound on the Players screen drives its player, also after a restart"
