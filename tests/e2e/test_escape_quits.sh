#!/usr/bin/env bash
# Escape on the menu ends the program.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

start_game
wait_focused_window
quit_with_escape
echo "PASS: Escape on the menu quits"
