#!/usr/bin/env bash
# Whole-process figures of the game under a private Xvfb, taken with public
# tools (GNU time -v, /proc, the game's tick log):
#   start   process start to the first tick, which presents the first frame
#           (10 runs; median and worst)
#   memory  peak resident set over a full one-player match, census and
#           results screen included (GNU time -v), and the resident set after
#           60 s of a four-player match
#   cpu     user + system time of the game over 60 s of a four-player match
#   ticks   the tick intervals over the same minute: mean and 99th percentile
#   scales  with SCALES (say "1 2"), the four-player minute once at each
#           --scale, one after the other in the same X server, and each
#           figure beside the first's
# Usage: [SCALES="1 2"] bench/measure_process.sh [smudgeclash binary] [quick]
#   quick: skips the full one-player match (two minutes).
# Run it on a quiet machine: other work on the cores shows in every figure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/e2e_lib.sh"
source "$here/../tests/e2e/playthrough_lib.sh"
bin=$(realpath "${1:-$here/../build/smudgeclash}")
mode=${2:-full}
scales=(${SCALES:-1})
art=$(mktemp -d)
# A screen that holds the largest window asked for.
largest=$(printf '%s\n' "${scales[@]}" | sort -n | tail -n1)
((largest > 1)) && E2E_SCREEN="$((640 * largest + 100))x$((480 * largest + 100))x24"
e2e_start "$bin" "$art"
trap 'e2e_cleanup; rm -rf "$art"' EXIT
use_scratch_copy
[[ -x /usr/bin/time ]] || fail "GNU time is not installed (package 'time')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

results=()
row() { results+=("$(printf '%-44s %14s   %s' "$1" "$2" "$3")"); }

# The game's own process under the wrapper.
game_child() { pgrep -P "$GAME_PID" | head -n1; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # utime + stime
status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

quit_game() {
  $X11_TOOL close "$WID" 2>/dev/null || kill "$GAME_PID"
  wait_exit 10
}

# --- start-up: ten cold starts (the executable in the page cache).
starts=()
for i in $(seq 10); do
  rm -f "$E2E_TMP/ticks.log"
  start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$E2E_TMP/ticks.log"
  deadline=$(($(now_ms) + 10000))
  until [[ -s "$E2E_TMP/ticks.log" ]]; do
    (($(now_ms) < deadline)) || fail "no tick within 10 s"
    sleep 0.005
  done
  starts+=("$(awk -v a="$(head -n1 "$E2E_TMP/ticks.log")" -v b="$GAME_START_MS" 'BEGIN {printf "%.0f", a - b}')")
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done
read -r median worst < <(printf '%s\n' "${starts[@]}" | sort -n | awk '{v[NR] = $1} END {print (v[5] + v[6]) / 2, v[NR]}')
echo "start to first tick (ms): ${starts[*]}"
row "start to first frame, median" "$median ms" "goal <= 100 ms"
row "start to first frame, worst of 10" "$worst ms" "goal <= 100 ms"

# --- a full one-player match: peak resident set over all of it.
if [[ "$mode" != quick ]]; then
  GAME_WRAPPER=(/usr/bin/time -v -o "$E2E_TMP/time-1p.txt")
  rm -f "$E2E_TMP/ticks.log"
  open_game SMUDGECLASH_TICK_LOG="$E2E_TMP/ticks.log"
  shot menu
  press space none match_1p  # "1P Game (Score)"
  ticks_at_start=$(wc -l <"$E2E_TMP/ticks.log")
  # 3600 ticks of match, painting forward and turning now and then; then a
  # little of the results screen.
  until (($(wc -l <"$E2E_TMP/ticks.log") > ticks_at_start + 3600 + 30)); do
    hold 60 Up
    hold 12 Up Left
  done
  quit_game
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$E2E_TMP/time-1p.txt")
  row "peak resident set, 1P match" "$((peak / 1024)) MB" "goal <= 40 MB ($peak kB)"
  unset GAME_WRAPPER
fi

# --- one minute of a four-player match, all four driving, at each scale.
# four_player_minute SCALE: adds its rows; sets CPU to the game's CPU %.
four_player_minute() {
  local scale=$1 label=""
  ((${#scales[@]} > 1)) && label=", scale $1"
  GAME_ARGS=(--scale "$scale")
  GAME_WRAPPER=(/usr/bin/time -v -o "$E2E_TMP/time-4p.txt")
  rm -f "$E2E_TMP/ticks.log"
  open_game SMUDGECLASH_TICK_LOG="$E2E_TMP/ticks.log"
  local pid
  pid=$(game_child)
  shot menu4
  press Down 3 menu4_4p
  press space none match_4p
  keys=(Up Left a s KP_Add KP_4 u h)  # each player: forward and a turn
  for k in "${keys[@]}"; do xdotool keydown "$k"; done
  sleep 2
  local xserver_cpu0 cpu0 t0 cpu1 t1 xserver_cpu1 rss hwm
  xserver_cpu0=$(cpu_ticks "$XVFB_PID")
  cpu0=$(cpu_ticks "$pid")
  t0=$(now_ms)
  sleep 60
  cpu1=$(cpu_ticks "$pid")
  t1=$(now_ms)
  xserver_cpu1=$(cpu_ticks "$XVFB_PID")
  rss=$(status_kb "$pid" VmRSS)
  hwm=$(status_kb "$pid" VmHWM)
  for k in "${keys[@]}"; do xdotool keyup "$k"; done
  shot match_4p_end
  expect_colour match_4p_end FFFF80  # still a match, player 4 painting
  quit_game
  unset GAME_WRAPPER
  local hz xcpu
  hz=$(getconf CLK_TCK)
  CPU=$(awk -v c="$((cpu1 - cpu0))" -v hz="$hz" -v ms="$((t1 - t0))" 'BEGIN {printf "%.2f", 100 * c / hz / (ms / 1000)}')
  xcpu=$(awk -v c="$((xserver_cpu1 - xserver_cpu0))" -v hz="$hz" -v ms="$((t1 - t0))" \
    'BEGIN {printf "%.2f", 100 * c / hz / (ms / 1000)}')
  row "resident set after 60 s of 4P$label" "$((rss / 1024)) MB" "peak so far $((hwm / 1024)) MB"
  row "CPU, 60 s of 4P match$label" "$CPU %" "goal <= 2 % of one core (Xvfb itself: $xcpu %)"
  local n mean p99 worst
  read -r n mean p99 worst < <(python3 - "$E2E_TMP/ticks.log" "$t0" "$t1" <<'PY'
import sys
t0, t1 = float(sys.argv[2]), float(sys.argv[3])
times = [float(t) for t in open(sys.argv[1]) if t.strip() and t0 <= float(t) <= t1]
gaps = sorted(b - a for a, b in zip(times, times[1:]))
print(len(gaps), "%.2f" % (sum(gaps) / len(gaps)), "%.2f" % gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))],
      "%.2f" % gaps[-1])
PY
  )
  row "tick interval, mean of $n$label" "$mean ms" "goal 33.0 ms"
  row "tick interval, 99th percentile$label" "$p99 ms" "goal <= 35 ms (worst $worst ms)"
}

first_cpu=""
for scale in "${scales[@]}"; do
  four_player_minute "$scale"
  if [[ -z "$first_cpu" ]]; then
    first_cpu=$CPU
  else
    row "CPU at scale $scale / scale ${scales[0]}" "$(awk -v a="$CPU" -v b="$first_cpu" 'BEGIN {printf "%.2f", a / b}')" \
      "goal <= 2.0"
  fi
done

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %14s   %s\n' "figure" "value" "note"
printf '%s\n' "${results[@]}"
