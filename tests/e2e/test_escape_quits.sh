#!/usr/bin/env bash
# Escape on the menu ends the program.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

start_game
wait_window
xdotool windowfocus --sync "$WID"
wait_caption "Smudgeclash"
sleep 0.3
xdotool key Escape
wait_exit 5
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape"
echo "PASS: Escape on the menu quits"
