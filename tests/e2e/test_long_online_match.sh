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
e2e_start "$@"
use_scratch_copy
PROXY_SCRIPT="$E2E_DIR/../net/delay_proxy.py"
[[ -f "$PROXY_SCRIPT" ]] || fail "no delay proxy at $PROXY_SCRIPT"
short=${ONLINE_MATCH_SECONDS:-}

HOST_DISPLAY=$DISPLAY
JOIN_DISPLAY="" JOIN_XVFB="" HOST_PID="" JOIN_PID="" PROXY_PID=""

online_cleanup() {
  local pid
  for pid in "$JOIN_PID" "$HOST_PID" "$PROXY_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  done
  sleep 0.3
  for pid in "$JOIN_PID" "$HOST_PID" "$PROXY_PID"; do
    [[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [[ -n "$JOIN_XVFB" ]]; then
    kill "$JOIN_XVFB" 2>/dev/null
    wait "$JOIN_XVFB" 2>/dev/null
  fi
  GAME_PID=""
  e2e_cleanup
}
trap online_cleanup EXIT

# The joiner's own X server, started as e2e_start starts the first.
Xvfb -displayfd 3 -screen 0 800x600x24 -ardelay 250 -arinterval 33 -nolisten tcp -noreset \
  3>"$E2E_TMP/display2" >"$E2E_TMP/xvfb2.log" 2>&1 &
JOIN_XVFB=$!
deadline=$(($(now_ms) + 10000))
until grep -q '^[0-9][0-9]*$' "$E2E_TMP/display2" 2>/dev/null; do
  (($(now_ms) < deadline)) || fail "the second Xvfb did not start: $(cat "$E2E_TMP/xvfb2.log")"
  sleep 0.05
done
JOIN_DISPLAY=":$(head -n1 "$E2E_TMP/display2")"
until DISPLAY=$JOIN_DISPLAY timeout 5 xwininfo -root >/dev/null 2>&1; do
  (($(now_ms) < deadline)) || fail "Xvfb at $JOIN_DISPLAY takes no connections"
  sleep 0.05
done

# as host|joiner: the e2e helpers (grab, wait_ticks, mark...) act on that
# machine's display, window, tick log and process from now on.
as() {
  case $1 in
    host) DISPLAY=$HOST_DISPLAY WID=${HOST_WID:-} TICKS="$E2E_TMP/host.ticks" GAME_PID=$HOST_PID ;;
    joiner) DISPLAY=$JOIN_DISPLAY WID=${JOIN_WID:-} TICKS="$E2E_TMP/joiner.ticks" GAME_PID=$JOIN_PID ;;
  esac
  export DISPLAY
}

# start_machine NAME ARGS...: the game under the current display with its
# own settings and replay folders, its output in $E2E_TMP/NAME.out/.err.
start_machine() {
  local name=$1
  shift
  mkdir -p "$E2E_TMP/$name/config" "$E2E_TMP/$name/data"
  touch "$E2E_TMP/$name.ticks"
  env SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$E2E_TMP/$name.ticks" \
    XDG_CONFIG_HOME="$E2E_TMP/$name/config" XDG_DATA_HOME="$E2E_TMP/$name/data" \
    "$BIN" "$@" >"$E2E_TMP/$name.out" 2>"$E2E_TMP/$name.err" &
}

# settle_window: the current machine's window, once the same one is found
# twice running, focused.
settle_window() {
  local seen="" i
  for i in $(seq 1 20); do
    wait_window
    [[ "$WID" == "$seen" ]] && break
    seen=$WID
    sleep 0.3
  done
  timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the window on $DISPLAY"
}

# wait_caption_has TEXT: the window's caption contains TEXT (30 s at most).
wait_caption_has() {
  local deadline=$(($(now_ms) + 30000)) name=""
  while :; do
    name=$(xdotool getwindowname "$WID" 2>/dev/null)
    [[ "$name" == *"$1"* ]] && return 0
    (($(now_ms) < deadline)) || fail "caption on $DISPLAY is \"$name\", without \"$1\""
    sleep 0.1
  done
}

machine_failed() {
  echo "--- host stderr:" >&2
  cat "$E2E_TMP/host.err" >&2
  echo "--- joiner stderr:" >&2
  cat "$E2E_TMP/joiner.err" >&2
  fail "$@"
}

free_port() {
  $E2E_PYTHON -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The host, on a free port.
port=$(free_port)
as host
start_machine host --host "$port"
HOST_PID=$!
as host
settle_window
HOST_WID=$WID
deadline=$(($(now_ms) + 30000))
until grep -q "^Hosting a game at .*:$port" "$E2E_TMP/host.out"; do
  kill -0 "$HOST_PID" 2>/dev/null || machine_failed "the host ended: $(cat "$E2E_TMP/host.out")"
  (($(now_ms) < deadline)) || machine_failed "the host does not say where it is hosting"
  sleep 0.1
done
wait_caption_has "hosting at"
wait_ticks 7

# The slow link in front of it.
$E2E_PYTHON "$PROXY_SCRIPT" --target-port "$port" --seed 24 --max-seconds 1200 \
  --log "$E2E_TMP/proxy.log" >"$E2E_TMP/proxy.out" 2>"$E2E_TMP/proxy.err" &
PROXY_PID=$!
deadline=$(($(now_ms) + 15000))
until grep -q '^[0-9][0-9]*$' "$E2E_TMP/proxy.out" 2>/dev/null; do
  kill -0 "$PROXY_PID" 2>/dev/null || fail "the proxy ended: $(cat "$E2E_TMP/proxy.err")"
  (($(now_ms) < deadline)) || fail "the proxy did not say its port"
  sleep 0.05
done
proxy_port=$(head -n1 "$E2E_TMP/proxy.out")

# The player who joins, on its own display; its waiting screen first.
as joiner
start_machine joiner --join "127.0.0.1:$proxy_port"
JOIN_PID=$!
as joiner
settle_window
JOIN_WID=$WID
wait_caption_has "online at 127.0.0.1:$proxy_port"
wait_ticks 10
screenshot joiner_waiting

# The host starts a war of two from its menu: its player 1 against the
# joined player in seat 2.
as host
press Down 1 host_menu_2p
press space none host_match_start
match_start=$(now_ms)
as joiner
until grab joiner_poll && at_mark joiner_poll none; do
  (($(now_ms) - match_start < 60000)) || machine_failed "the joined machine shows no match within 60 s"
  wait_ticks 3
done
screenshot joiner_match_start

# Paint: each player holds its forward key (player 1's keys on both
# machines), turning now and then, until both show their results.
on_both() {
  local what=$1 key=$2
  DISPLAY=$HOST_DISPLAY xdotool "$what" "$key"
  DISPLAY=$JOIN_DISPLAY xdotool "$what" "$key"
}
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
replay_of() {
  local dir="$E2E_TMP/$1/data/smudgeclash/replays" deadline=$(($(now_ms) + 30000)) files=()
  while :; do
    mapfile -t files < <(find "$dir" -type f 2>/dev/null)
    ((${#files[@]} == 1)) && break
    (($(now_ms) < deadline)) || machine_failed "$1 keeps ${#files[@]} replays in $dir, not one"
    sleep 0.2
  done
  REPLAY=${files[0]}
}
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
echo "replay: $(stat -c %s "$host_replay") bytes, $(wc -l <"$E2E_TMP/proxy.log") chunks through the proxy"

# The host back to its menu and out; the joined machine is ended on exit.
as host
if [[ -z "$short" ]]; then press Return 1 host_back_to_menu; fi
xdotool key Escape
wait_exit 20
HOST_PID=""
((GAME_STATUS == 0)) || machine_failed "the host's exit status is $GAME_STATUS after Escape on the menu"
echo "PASS: a two-player online match through a slow link, the same results and replay on both machines"
