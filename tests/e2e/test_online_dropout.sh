#!/usr/bin/env bash
# A joined player killed mid-match (kill -9, no goodbye) through the slow
# link: the host's match goes on with a computer in that seat, the game
# joined again is shown the running match, and the host's Escape brings it
# back to its menu and then quits, without a hang. The host keeps a replay
# of it all that --verify plays through.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/online_lib.sh"
e2e_start "$@"
use_scratch_copy
online_start
online_host
online_proxy
online_join
wait_ticks 10

as host
press Down 1 host_menu_2p
press space none host_match_start
as joiner
wait_match_shown joiner_match
DISPLAY=$JOIN_DISPLAY xdotool keydown Up
wait_ticks 30
DISPLAY=$JOIN_DISPLAY xdotool keyup Up
# A second more, so that the relay has confirmed the key let go: a seat
# left alone with the key held would paint on too, computer or not.
wait_ticks 30

# Gone without a word: the seat is silent, and after 3 s a computer plays it.
kill -9 "$JOIN_PID"
wait "$JOIN_PID" 2>/dev/null
JOIN_PID=""
as host
wait_ticks 150
shot host_after_drop
# The host's own player stands still: all the new magenta is the computer's.
wait_ticks 150
shot host_computer_plays
before=$(colour_pixels host_after_drop FF80FF)
after=$(colour_pixels host_computer_plays FF80FF)
((after > before)) || machine_failed "player 2's paint stays at $before pixels after the player left: no computer took the seat"
echo "player 2's paint: $before, then $after pixels"

# Joining again in the middle of the match shows that match.
mv "$E2E_TMP/joiner.err" "$E2E_TMP/joiner-first.err"
online_join
wait_match_shown joiner_rejoined

# The host's Escape ends the match for all.
as host
kill -0 "$HOST_PID" 2>/dev/null || machine_failed "the host ended during the match"
xdotool key Escape
shot_until at_mark host_menu_after host_menu_after 1
replay_of host
timeout 120 "$BIN" --verify "$REPLAY" >"$E2E_TMP/verify.out" 2>&1 ||
  fail "--verify refuses the host's replay: $(cat "$E2E_TMP/verify.out")"
xdotool key Escape
wait_exit 20
HOST_PID=""
((GAME_STATUS == 0)) || machine_failed "the host's exit status is $GAME_STATUS after Escape on the menu"
echo "PASS: a player killed mid-match is replaced by a computer, joins again, and the host ends it cleanly"
