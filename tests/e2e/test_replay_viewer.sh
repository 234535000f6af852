#!/usr/bin/env bash
# The replay viewer's keys: Space pauses (the frame holds still while the
# ticks go on), Right and Left move 10 seconds forward and back, Escape
# leaves. The caption says how far into the match it is.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
replay="$E2E_DIR/../golden/four_players.replay"

caption() { xdotool getwindowname "$WID"; }
# The replay's time in the caption, in seconds.
caption_seconds() {
  [[ "$(caption)" =~ Replay\ ([0-9]+):([0-9][0-9]) ]] || fail "no time in the caption \"$(caption)\""
  echo $((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
}
# wait_caption_match PATTERN: the caption matches the extended regex (10 s at most).
wait_caption_match() {
  local deadline=$(($(now_ms) + 10000))
  until [[ "$(caption)" =~ $1 ]]; do
    (($(now_ms) < deadline)) || fail "the caption \"$(caption)\" does not match $1"
    sleep 0.05
  done
}

TICKS="$E2E_TMP/ticks.log"
touch "$TICKS"
GAME_ARGS=(--replay "$replay")
start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$TICKS"
wait_window
timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the viewer"
wait_caption_match '^Smudgeclash - Replay 0:0[2-9]'

xdotool key space
wait_caption_match 'paused$'
paused_at=$(caption_seconds)
shot paused_a
wait_ticks 30
shot paused_b
expect_same paused_a paused_b
((paused_at == $(caption_seconds))) || fail "the time moved while paused"

xdotool key Right
wait_caption_match "Replay $(((paused_at + 10) / 60)):$(printf %02d $(((paused_at + 10) % 60))), paused$"
shot forward
expect_different paused_b forward "640x400+0+0"
xdotool key Left
wait_caption_match "Replay $((paused_at / 60)):$(printf %02d $((paused_at % 60))), paused$"

xdotool key space
wait_caption_match "^Smudgeclash - Replay [0-9]+:[0-9]+$"
wait_ticks 60
(($(caption_seconds) > paused_at)) || fail "the replay did not go on after the pause"

xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "the viewer ended with status $GAME_STATUS after Escape"

# A file that is no replay is refused before any window, with one line and status 2.
printf 'not a replay at all' >"$E2E_TMP/bad.replay"
"$BIN" --replay "$E2E_TMP/bad.replay" >"$E2E_TMP/bad.out" 2>"$E2E_TMP/bad.err"
status=$?
((status == 2)) || fail "--replay of garbage: status $status"
(($(wc -l <"$E2E_TMP/bad.err") == 1)) || fail "--replay of garbage says: $(cat "$E2E_TMP/bad.err")"
grep -q "not a replay" "$E2E_TMP/bad.err" || fail "--replay of garbage says: $(cat "$E2E_TMP/bad.err")"
echo "PASS: the replay viewer's pause, seek and Escape"
