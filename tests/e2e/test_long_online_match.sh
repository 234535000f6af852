#!/usr/bin/env bash
# Two desktops in one online match over a slow link: a host, and a player
# who joins it through the delaying proxy (75 +- 20 ms each way, now and then
# 200-400 ms late), each game under its own X server with its own folders.
# The host starts "2P Game (War)" from its menu, both players paint with
# held keys for the whole match (five minutes of real time), and then both
# machines must show the same results screen to the pixel and keep the same
# replay to the byte, a replay that --verify plays through.
#
# ONLINE_MATCH_SECONDS=N ends the match early with the host's Escape after N
# seconds of play and compares only the replays (for trying changes).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/online_lib.sh"
e2e_start "$@"
use_scratch_copy
online_start
short=${ONLINE_MATCH_SECONDS:-}
online_host
online_proxy
online_join
wait_ticks 10
screenshot joiner_waiting

# The host starts a war of two from its menu: its player 1 against the
# joined player in seat 2.
as host
press Down 1 host_menu_2p
press space none host_match_start
match_start=$(now_ms)
as joiner
wait_match_shown joiner_match_start

# Paint: each player holds its forward key (player 1's keys on both
# machines), turning now and then, until both show their results.
results_on() {
  as "$1"
  grab "$1_poll" && at_mark "$1_poll" return
}
host_done="" joiner_done=""
first_tick=$(wc -l <"$E2E_TMP/host.ticks")
on_both keydown Up
turn=0
while [[ -z "$host_done" || -z "$joiner_done" ]]; do
  (($(now_ms) - match_start < 720000)) || machine_failed "no results on both machines within twelve minutes"
  as host
  kill -0 "$HOST_PID" 2>/dev/null || machine_failed "the host ended during the match"
  kill -0 "$JOIN_PID" 2>/dev/null || machine_failed "the joined machine ended during the match"
  if [[ -n "$short" ]] && (($(now_ms) - match_start > short * 1000)); then break; fi
  # Which way each turns changes with the tick; the left key is held for a
  # fifth of the time, so the brushes wander over the canvas.
  if ((turn++ % 5 == 4)); then
    on_both keydown Left
    wait_ticks 12
    on_both keyup Left
  else
    wait_ticks 15
  fi
  # Past the five minutes (9000 ticks) the results are looked for.
  if (($(wc -l <"$E2E_TMP/host.ticks") - first_tick > 8900)); then
    [[ -z "$host_done" ]] && results_on host && host_done=1
    [[ -z "$joiner_done" ]] && results_on joiner && joiner_done=1
  fi
done
on_both keyup Up
echo "match over after $((($(now_ms) - match_start) / 1000)) s"

if [[ -n "$short" ]]; then
  # The host's Escape ends it for all: back to the menu and the waiting screen.
  as host
  xdotool key Escape
  shot_until at_mark host_menu_after host_menu_after 1
else
  # Both results screens, pixel for pixel.
  as host
  shot host_results
  as joiner
  shot joiner_results
  expect_same host_results joiner_results
  expect_different joiner_match_start joiner_results
fi

# The replays: one on each machine (the joined one keeps its own once the
# match is over there too), equal to the byte, and sound.
replay_of host
host_replay=$REPLAY
replay_of joiner
joiner_replay=$REPLAY
cmp "$host_replay" "$joiner_replay" ||
  machine_failed "the replays differ: $(stat -c %s "$host_replay") and $(stat -c %s "$joiner_replay") bytes"
cp "$host_replay" "$ART/online_match.replay"
timeout 120 "$BIN" --verify "$host_replay" >"$E2E_TMP/verify.out" 2>&1 ||
  fail "--verify refuses the online replay: $(cat "$E2E_TMP/verify.out")"
grep -qi "disagree\|desync" "$E2E_TMP/host.err" "$E2E_TMP/joiner.err" && machine_failed "a desync was reported"
echo "replay: $(stat -c %s "$host_replay") bytes"
proxy_summary | tee "$ART/online_match_link.txt"

# The host back to its menu and out; the joined machine is ended on exit.
as host
if [[ -z "$short" ]]; then press Return 1 host_back_to_menu; fi
xdotool key Escape
wait_exit 20
HOST_PID=""
((GAME_STATUS == 0)) || machine_failed "the host's exit status is $GAME_STATUS after Escape on the menu"
echo "PASS: a two-player online match through a slow link, the same results and replay on both machines"
