# Helpers for the play-throughs on top of e2e_lib.sh: the game run from a
# copy of its binary in a scratch folder (its high-score file lands there),
# keys held and typed as a person would, and checks on screenshots.
# Source after e2e_lib.sh and e2e_start.

# Copies the binary into the scratch folder and runs that copy from now on.
use_scratch_copy() {
  mkdir -p "$E2E_TMP/game"
  cp "$BIN" "$E2E_TMP/game/smudgeclash"
  BIN="$E2E_TMP/game/smudgeclash"
}

# open_game [ENV=VALUE...]: starts the game (silent unless told otherwise)
# with its tick log in $TICKS, focuses its window and waits past the first
# six ticks, before which the menu takes no key.
open_game() {
  TICKS="$E2E_TMP/ticks.log"
  touch "$TICKS"
  start_game SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$TICKS" "$@"
  # The display may replace the first window while it starts: take the
  # window once the same one is found twice running.
  local seen="" i
  for i in $(seq 1 20); do
    wait_window
    [[ "$WID" == "$seen" ]] && break
    seen=$WID
    sleep 0.3
  done
  timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the window"
  wait_caption "Smudgeclash"
  wait_ticks 7
}

ticks_so_far() { wc -l <"$TICKS"; }

# wait_ticks N: waits until the game has begun N more ticks. Three ticks
# after an input, the frame that shows its effect is on screen, however
# fast or slow the machine runs the game.
wait_ticks() {
  local until=$(($(ticks_so_far) + $1)) deadline=$(($(now_ms) + 60000))
  while (($(ticks_so_far) < until)); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while ticks were awaited"
    (($(now_ms) < deadline)) || fail "the game ran fewer than $1 ticks in 60 s"
    sleep 0.02
  done
}

# mark NAME: where the cursor mark stands in grab NAME: a menu item code
# (0..4, 10, 11), "return" (credits, results) or "none" (a match).
mark() { $X11_TOOL mark "$E2E_TMP/$1.ppm"; }

# press KEY WANT NAME: presses KEY until the cursor mark stands at WANT, and
# saves that screen as NAME. Each press holds the key for three ticks of the
# game's own count, then the screen is read afresh: a press that the game
# missed, or that moved the mark twice, is followed by another, so only the
# state reached counts, never how many presses it took.
press() {
  local key=$1 want=$2 name=$3 at presses=0
  grab "$name"
  at=$(mark "$name")
  while [[ "$at" != "$want" ]]; do
    ((++presses <= 20)) || fail "$key: the mark stands at $at after 20 presses, not at $want"
    $X11_TOOL tap "$key" "$TICKS" 3 || fail "$key could not be pressed"
    wait_ticks 3
    grab "$name"
    at=$(mark "$name")
  done
  screenshot "$name"
}

# hold TICKS KEY...: holds the keys together for that many ticks.
hold() {
  local ticks=$1 k
  shift
  for k in "$@"; do xdotool keydown "$k"; done
  wait_ticks "$ticks"
  for k in "$@"; do xdotool keyup "$k"; done
}

# Key presses as typing sends them: one key-down message each; their effect
# shows three ticks later.
type_keys() {
  xdotool key --delay 80 "$@"
  wait_ticks 3
}

# shot NAME: a screenshot three ticks after the last input.
shot() {
  wait_ticks 3
  screenshot "$1"
}

# shot_until CHECK NAME ARGS...: takes screenshot NAME until "CHECK ARGS..."
# holds (30 s at most), for a change that the keyboard handler starts.
shot_until() {
  local check=$1 name=$2 deadline=$(($(now_ms) + 30000))
  shift 2
  while :; do
    shot "$name"
    "$check" "$@" && return 0
    (($(now_ms) < deadline)) || fail "$name: $check $* does not hold within 30 s"
  done
}

same() { [[ "$(differing "$@")" == 0 ]]; }
different() { [[ "$(differing "$@")" =~ ^[1-9][0-9]*$ ]]; }
at_mark() { [[ "$(mark "$1")" == "$2" ]]; }

# differing NAME1 NAME2 [WxH+X+Y]: how many pixels differ between two
# screenshots, inside the crop when given.
differing() {
  local a="$ART/$1.png" b="$ART/$2.png"
  if [[ -n "${3:-}" ]]; then
    convert "$a" -crop "$3" +repage "$E2E_TMP/crop-a.png"
    convert "$b" -crop "$3" +repage "$E2E_TMP/crop-b.png"
    a="$E2E_TMP/crop-a.png" b="$E2E_TMP/crop-b.png"
  fi
  compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

expect_same() {
  local n
  n=$(differing "$@")
  [[ "$n" == 0 ]] || fail "$1 and $2 differ in $n pixels${3:+ inside $3}"
}

expect_different() {
  local n
  n=$(differing "$@")
  [[ "$n" =~ ^[0-9]+$ && "$n" -gt 0 ]] || fail "$1 and $2 do not differ${3:+ inside $3} ($n)"
}

# colour_pixels NAME RRGGBB [WxH+X+Y]: how many pixels of exactly that
# colour, inside the crop when given.
colour_pixels() {
  convert "$ART/$1.png" ${3:+-crop "$3" +repage} -alpha off -format '%c' histogram:info: |
    awk -v c="#$2" '{for (i = 2; i <= NF; i++) if (toupper($i) == toupper(c)) n += $1} END {print n + 0}'
}

expect_colour() {
  local n
  n=$(colour_pixels "$1" "$2")
  ((n >= ${3:-50})) || fail "$1 shows only $n pixels of #$2"
}
