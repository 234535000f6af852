#!/usr/bin/env bash
# The game beside the floor program (bench/floor.cpp), in one Xvfb run, one
# program at a time, alternating, so that both meet the same machine:
#   first frame  exec to the first frame on screen, seen by bench's probe
#                polling a pixel of the X screen (20 runs each; medians)
#   idle menu    CPU (the scheduler's count in /proc) of the game idle on the menu
#                beside the floor sending 10 rows a tick
#   4P match     CPU of a four-player match, all four driving, beside the
#                floor sending as many rows a tick as the game sent
# The CPU figures alternate game and floor in ROUNDS rounds (default 4), the
# seconds per figure split between them.
# With "peers", Debian's jumpnbump and blobby are measured the same way
# (CPU on their title screens, first frame as the first change of the
# screen's centre pixel); they must be installed by hand.
# Usage: bench/measure_floor.sh [build dir] [seconds per CPU figure] [peers]
# The build needs -DSMUDGECLASH_BENCH=ON (for the floor and the probe).
# Run it on a quiet machine: other work on the cores shows in every figure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
secs=${2:-30}
peers=${3:-}
rounds=${ROUNDS:-4}
source "$here/../tests/e2e/e2e_lib.sh"
source "$here/../tests/e2e/playthrough_lib.sh"
floor="$build/bench/smudgeclash_floor"
probe="$build/bench/first_frame_probe"
[[ -x "$floor" && -x "$probe" ]] || fail "build with -DSMUDGECLASH_BENCH=ON first ($floor, $probe)"
# Scratch files in memory where there is room: the tick log costs less there.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
art=$(mktemp -d)
e2e_start "$build/smudgeclash" "$art"
trap 'e2e_cleanup; rm -rf "$art"' EXIT
use_scratch_copy
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Both windows are centred on the 800x600 screen: (400, 300) is the frame's
# (320, 240), the menu's stone floor on the game and the floor's own colour.
PROBE_X=400 PROBE_Y=300 GAME_COLOUR=D8D8D8 FLOOR_COLOUR=2878C8

# cpu_ns_of PID SECONDS: the process's CPU time over the next SECONDS, in ns,
# from the scheduler's own count of each thread (exact, where utime and stime
# count whole clock ticks of 10 ms: too coarse for a program that uses 1 % of
# a core). The threads are read every half second and each counts from its
# first reading to its last: a thread that ends meanwhile (the sound
# device's, when it sleeps) keeps what it used up to its last reading, and
# one that starts counts whole. Read once at each end instead, an ending
# thread would take away all it had used before. Scaled to exactly SECONDS.
cpu_ns_of() {
  local pid=$1 steps t0 t1 f tid ns i readings=""
  steps=$(awk -v s="$2" 'BEGIN {n = int(s / 0.5 + 0.5); print (n < 1) ? 1 : n}')
  t0=$(now_ms)
  for ((i = 0; i <= steps; i++)); do
    ((i == 0)) || sleep 0.5
    for f in /proc/"$pid"/task/*/schedstat; do
      tid=${f%/schedstat}
      read -r ns _ 2>/dev/null <"$f" && readings+="$i ${tid##*/} $ns"$'\n'
    done
  done
  t1=$(now_ms)
  awk -v ms="$((t1 - t0))" -v want="$2" '
    !($2 in first) {first[$2] = ($1 == 0) ? $3 : 0}
    {last[$2] = $3}
    END {for (t in last) c += last[t] - first[t]; printf "%.0f", c * want * 1000 / ms}' <<<"$readings"
}

# cpu_percent PID SECONDS: the process's CPU over the next SECONDS, as % of one core.
cpu_percent() { awk -v c="$(cpu_ns_of "$1" "$2")" -v s="$2" 'BEGIN {printf "%.2f", 100 * c / 1e9 / s}'; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

# first_frame COLOUR PROGRAM...: ms from exec to the colour at the probe point; ends the program.
first_frame() {
  local colour=$1 ms pid
  shift
  ms=$("$probe" "$PROBE_X" "$PROBE_Y" "$colour" 10000 "$@" 2>"$E2E_TMP/probe.pid")
  pid=$(head -n1 "$E2E_TMP/probe.pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$ms"
}

# --- first frame, alternating. With no window manager the focus follows the
# pointer: over the centre, each new window gets it as on a desktop.
xdotool mousemove "$PROBE_X" "$PROBE_Y"
game_ff=() floor_ff=()
for i in $(seq 20); do
  floor_ff+=("$(first_frame "$FLOOR_COLOUR" "$floor")")
  sleep 0.3
  game_ff+=("$(first_frame "$GAME_COLOUR" env SDL_AUDIODRIVER=dummy "$BIN")")
  sleep 0.3
done
echo "first frame, floor (ms): ${floor_ff[*]}"
echo "first frame, game (ms):  ${game_ff[*]}"
floor_first=$(printf '%s\n' "${floor_ff[@]}" | median)
game_first=$(printf '%s\n' "${game_ff[@]}" | median)

# --- CPU figures in rounds: the game, then its floor, ROUNDS times over, each
# for SECONDS / ROUNDS. This machine's speed drifts by a fifth within a minute
# or two; alternating lets both meet the same drift, and each figure is the
# total over its rounds.
per_round=$(awk -v s="$secs" -v r="$rounds" 'BEGIN {printf "%.1f", s / r}')
# percent NS...: the sum of the CPU times as % of one core over the rounds.
percent() { printf '%s\n' "$@" | awk -v s="$per_round" '{c += $1; n++} END {printf "%.2f", 100 * c / 1e9 / (s * n)}'; }
# floor_ns ROWS [keys]: the floor sending ROWS rows a tick, measured for a round;
# with "keys", while the match's keys are held over its window.
floor_ns() {
  local fpid ns
  "$floor" --rows "$1" &
  fpid=$!
  sleep 2
  if [[ "${2:-}" == keys ]]; then for k in "${keys[@]}"; do xdotool keydown "$k"; done; sleep 1; fi
  ns=$(cpu_ns_of "$fpid" "$per_round")
  if [[ "${2:-}" == keys ]]; then for k in "${keys[@]}"; do xdotool keyup "$k"; done; fi
  kill "$fpid"; wait "$fpid" 2>/dev/null
  echo "$ns"
}

# The game idle on the menu, as a player starts it, beside the floor at 10 rows.
game_idle_ns=() floor_10_ns=()
for r in $(seq "$rounds"); do
  start_game SDL_AUDIODRIVER=dummy
  wait_focused_window
  sleep 3  # past the sound device's sleep after the start's silence
  game_idle_ns+=("$(cpu_ns_of "$GAME_PID" "$per_round")")
  quit_with_escape
  floor_10_ns+=("$(floor_ns 10)")
done
game_idle=$(percent "${game_idle_ns[@]}")
floor_10=$(percent "${floor_10_ns[@]}")

# A four-player match, all four driving, beside the floor sending as many rows
# a tick as the game sent in that round (the game's own count, printed at its
# end). No tick log: the menu is walked by reading the screen after each tap,
# so the figure is the game's alone.
# untimed_press KEY WANT NAME: taps KEY until the cursor mark stands at WANT.
untimed_press() {
  local key=$1 want=$2 name=$3 presses=0
  grab "$name"
  while [[ "$(mark "$name")" != "$want" ]]; do
    ((++presses <= 40)) || fail "$key: the mark stands at $(mark "$name") after 40 presses, not at $want"
    xdotool keydown "$key"; sleep 0.1; xdotool keyup "$key"
    sleep 0.4
    grab "$name"
  done
}
keys=(Up Left a s KP_Add KP_4 u h)
game_match_ns=() floor_match_ns=() floor_keys_ns=() all_ticks=0 all_rows=0
for r in $(seq "$rounds"); do
  start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_FRAME_STATS=1
  wait_focused_window
  untimed_press Down 3 menu_4p
  untimed_press space none match_4p
  for k in "${keys[@]}"; do xdotool keydown "$k"; done
  sleep 2
  game_match_ns+=("$(cpu_ns_of "$GAME_PID" "$per_round")")
  for k in "${keys[@]}"; do xdotool keyup "$k"; done
  $X11_TOOL close "$WID" 2>/dev/null || kill "$GAME_PID"
  wait_exit 10
  read -r ticks rows < <(awk '/ticks,.*rows sent/ {print $2, $4}' "$E2E_TMP/game.err")
  all_ticks=$((all_ticks + ${ticks:-0})) all_rows=$((all_rows + ${rows:-0}))
  rows_per_tick=$(awk -v r="${rows:-0}" -v t="${ticks:-1}" 'BEGIN {printf "%d", r / t + 0.5}')
  floor_match_ns+=("$(floor_ns "$rows_per_tick")")
  # For comparison only: the same floor while the same keys are held over its
  # window (the focus follows the pointer), so that it handles the X events a
  # match's held keys bring (the repeats, and SDL's answer to each).
  floor_keys_ns+=("$(floor_ns "$rows_per_tick" keys)")
done
game_match=$(percent "${game_match_ns[@]}")
floor_match=$(percent "${floor_match_ns[@]}")
floor_keys=$(percent "${floor_keys_ns[@]}")
rows_per_tick=$(awk -v r="$all_rows" -v t="$all_ticks" 'BEGIN {printf "%d", r / (t ? t : 1) + 0.5}')
floor_full=$(percent "$(floor_ns 480)")

printf '%-40s %10s %10s %8s   %s\n' "figure" "game" "floor" "ratio" "goal"
printf '%-40s %10s %10s %8s   %s\n' "exec to first frame on screen (ms)" "$game_first" "$floor_first" \
  "$(ratio "$game_first" "$floor_first")" "<= 1.5"
printf '%-40s %10s %10s %8s   %s\n' "CPU %, idle menu vs 10-row floor" "$game_idle" "$floor_10" \
  "$(ratio "$game_idle" "$floor_10")" "<= 1.0"
printf '%-40s %10s %10s %8s   %s\n' "CPU %, 4P match vs $rows_per_tick-row floor" "$game_match" "$floor_match" \
  "$(ratio "$game_match" "$floor_match")" "<= 1.5"
printf '%-40s %10s %10s %8s\n' "CPU %, the same, keys held on both" "$game_match" "$floor_keys" \
  "$(ratio "$game_match" "$floor_keys")"
printf '%-40s %10s %10s\n' "CPU %, floor sending every row" "" "$floor_full"
echo "game: $all_ticks ticks, $all_rows rows sent over the match rounds; each round's floor sent that round's rows a tick"

# --- the peers, for comparison only.
if [[ "$peers" == peers ]]; then
  for peer in /usr/games/jumpnbump /usr/games/blobby; do
    [[ -x "$peer" ]] || { echo "$peer is not installed"; continue; }
    first=$("$probe" "$PROBE_X" "$PROBE_Y" any 10000 "$peer" 2>"$E2E_TMP/probe.pid")
    ppid=$(head -n1 "$E2E_TMP/probe.pid")
    sleep 3
    cpu=$(cpu_percent "$ppid" "$secs")
    kill "$ppid" 2>/dev/null
    sleep 1
    kill -9 "$ppid" 2>/dev/null  # blobby ignores SIGTERM; left running, it would load every later run
    echo "$(basename "$peer"): CPU $cpu % of one core; first change on screen after $first ms"
  done
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
