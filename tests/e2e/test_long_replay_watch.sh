#!/usr/bin/env bash
# A two-player match played on the keys to its end (five minutes in real
# time) is saved as a replay; --replay plays it again, at 8x, to a results
# screen that equals the live one pixel for pixel, and --verify passes it.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
export XDG_DATA_HOME="$E2E_TMP/data"
replays="$XDG_DATA_HOME/smudgeclash/replays"
open_game

press Down 1 watch_menu
press space none watch_match
match_start=$(now_ms)
match_tick=$(ticks_so_far)
# Player 1 circles, player 2 weaves: both paint, and now and then they meet.
# The match lasts 9000 ticks; before them a dark brush in the mark's box
# could pass for the results screen's mark.
xdotool keydown Up keydown a
while :; do
  hold 40 Right
  hold 25 z
  grab poll
  (($(ticks_so_far) - match_tick >= 9000)) && at_mark poll return && break
  (($(now_ms) - match_start < 600000)) || fail "no results screen within ten minutes"
done
xdotool keyup Up keyup a
echo "match over after $((($(now_ms) - match_start) / 1000)) s"
shot live_results
expect_colour live_results 6DD96D 20   # player 1's results colour
expect_colour live_results D96DD9 20   # player 2's

# The replay is in the folder, made for the user alone, once the game let go.
press Return 1 watch_menu_after
$X11_TOOL close "$WID"
wait_exit 10
shopt -s nullglob
files=("$replays"/*-2p.replay)
((${#files[@]} == 1)) || fail "expected one 2-player replay in $replays: $(ls -la "$replays" 2>&1)"
[[ "$(stat -c %a "$replays")" == 700 ]] || fail "the replay folder is $(stat -c %a "$replays"), not 700"
"$BIN" --verify "${files[0]}" >"$E2E_TMP/verify.out" 2>&1 || fail "--verify: $(cat "$E2E_TMP/verify.out")"
grep -q "state hashes matched" "$E2E_TMP/verify.out" || fail "--verify says: $(cat "$E2E_TMP/verify.out")"

# Watched at 8x: the same results screen.
TICKS="$E2E_TMP/replay-ticks.log"
touch "$TICKS"
GAME_ARGS=(--replay "${files[0]}")
start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$TICKS"
wait_window
timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the viewer"
wait_ticks 3
for _ in 1 2 3; do
  $X11_TOOL tap Up "$TICKS" 2 || fail "Up could not be pressed"
done
name=$(xdotool getwindowname "$WID")
[[ "$name" == *8x* ]] || fail "the viewer's caption is \"$name\" after three Up"
watch_start=$(now_ms)
until grab poll && at_mark poll return; do
  (($(now_ms) - watch_start < 300000)) || fail "the replay shows no results within five minutes"
  wait_ticks 15
done
shot replay_results
expect_same live_results replay_results
# Escape on its results leaves the viewer, and the program it was started for.
xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "the viewer ended with status $GAME_STATUS"
echo "PASS: a replayed match ends on the live results screen"
