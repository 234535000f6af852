#!/usr/bin/env bash
# What the whole screen costs: the game's CPU (utime + stime from
# /proc/PID/stat) in a four-player match, all four driving, shown
#   window   in the plain 640x480 window
#   fit      on the whole screen in fit mode (sharp bilinear, the default)
#   integer  on the whole screen in integer mode (SDL's renderer), for comparison
# each beside the plain window, in one Xvfb run per screen size. The modes
# take turns in ROUNDS rounds (default 4), the seconds per figure split
# between them, so that all meet the machine's drift alike; each figure is
# the total over its rounds. The X server's own CPU over the same time is
# printed beside it: it copies what the game sends onto the screen.
# Usage: bench/measure_fullscreen.sh [smudgeclash binary] [seconds per figure] [WxH...]
#   (default: build/smudgeclash, 60 s, the screens 1366x768 and 1920x1080)
# Run it on a quiet machine: other work on the cores shows in every figure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${1:-}" != --screen ]]; then
  bin=$(realpath "${1:-$here/../build/smudgeclash}")
  secs=${2:-60}
  shift $(($# > 2 ? 2 : $#))
  screens=("$@")
  ((${#screens[@]} > 0)) || screens=(1366x768 1920x1080)
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  for screen in "${screens[@]}"; do bash "$0" --screen "$screen" "$bin" "$secs" || exit 1; done
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

screen=$2 bin=$3 secs=$4
rounds=${ROUNDS:-4}
source "$here/../tests/e2e/e2e_lib.sh"
source "$here/../tests/e2e/playthrough_lib.sh"
source "$here/../tests/e2e/display_lib.sh"
art=$(mktemp -d)
E2E_SCREEN="${screen}x24" e2e_start "$bin" "$art"
trap 'e2e_cleanup; rm -rf "$art"' EXIT
use_scratch_copy
per_round=$(awk -v s="$secs" -v r="$rounds" 'BEGIN {printf "%.1f", s / r}')
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # utime + stime

# untimed_press KEY WANT NAME: taps KEY until the cursor mark stands at WANT
# (read from the screen, so that no tick log costs the game anything).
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

modes=(window fit integer)
keys=(Up Left a s KP_Add KP_4 u h)
declare -A game_ticks xserver_ticks frames rows
for r in $(seq "$rounds"); do
  for mode in "${modes[@]}"; do
    # The match starts in the window, where the menu is read; F11 then takes
    # the whole screen in the mode asked for.
    GAME_ARGS=(--windowed --fixed-size --scale 1 --scale-mode "$([[ $mode == integer ]] && echo integer || echo fit)")
    start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_FRAME_STATS=1
    wait_focused_window
    untimed_press Down 3 menu_4p
    untimed_press space none match_4p
    if [[ "$mode" != window ]]; then
      xdotool key F11
      wait_geometry "$screen+0+0"
    fi
    for k in "${keys[@]}"; do xdotool keydown "$k"; done
    sleep 2
    g0=$(cpu_ticks "$GAME_PID") x0=$(cpu_ticks "$XVFB_PID")
    sleep "$per_round"
    g1=$(cpu_ticks "$GAME_PID") x1=$(cpu_ticks "$XVFB_PID")
    for k in "${keys[@]}"; do xdotool keyup "$k"; done
    $X11_TOOL close "$WID" 2>/dev/null || kill "$GAME_PID"
    wait_exit 10
    game_ticks[$mode]=$((${game_ticks[$mode]:-0} + g1 - g0))
    xserver_ticks[$mode]=$((${xserver_ticks[$mode]:-0} + x1 - x0))
    read -r t n < <(awk '/ticks,.*rows sent/ {print $2, $4}' "$E2E_TMP/game.err")
    frames[$mode]=$((${frames[$mode]:-0} + ${t:-0})) rows[$mode]=$((${rows[$mode]:-0} + ${n:-0}))
  done
done

percent() { awk -v c="$1" -v hz="$hz" -v s="$per_round" -v r="$rounds" 'BEGIN {printf "%.2f", 100 * c / hz / (s * r)}'; }
window_cpu=$(percent "${game_ticks[window]}")
echo "screen $screen, $rounds rounds of $per_round s per mode"
printf '%-10s %12s %16s %14s %16s   %s\n' "mode" "game CPU %" "beside window" "Xvfb CPU %" "rows a tick" "goal"
for mode in "${modes[@]}"; do
  cpu=$(percent "${game_ticks[$mode]}")
  printf '%-10s %12s %16s %14s %16s   %s\n' "$mode" "$cpu" "$(awk -v a="$cpu" -v b="$window_cpu" 'BEGIN {printf "%.2f", a / b}')" \
    "$(percent "${xserver_ticks[$mode]}")" \
    "$(awk -v r="${rows[$mode]}" -v t="${frames[$mode]}" 'BEGIN {printf "%.0f", r / (t ? t : 1)}')" \
    "$([[ $mode == fit ]] && echo "<= 2.00 beside window")"
done
