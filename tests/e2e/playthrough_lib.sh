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

# open_game [ENV=VALUE...]: starts the game (silent unless told otherwise),
# focuses its window and waits past the first six ticks, before which the
# menu takes no key.
open_game() {
  start_game SDL_AUDIODRIVER=dummy "$@"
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
  sleep 0.5
}

# Holds a key long enough for a tick to see it (three ticks), short of the
# menu's six-tick repeat and the keyboard's own repeat; then a pause that
# lets the debounce run out.
tap() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.3
}

# step KEY BEFORE AFTER: taps KEY and takes screenshot AFTER, which must
# differ from screenshot BEFORE. A tap that a busy machine let slip between
# two ticks (pressed and released before the game looked) is tried again.
step() {
  local try
  for try in 1 2 3; do
    tap "$1"
    shot "$3"
    [[ "$(differing "$2" "$3")" != 0 ]] && return 0
  done
  fail "$1 changed nothing after $2"
}

# hold SECONDS KEY...: holds the keys together.
hold() {
  local seconds=$1 k
  shift
  for k in "$@"; do xdotool keydown "$k"; done
  sleep "$seconds"
  for k in "$@"; do xdotool keyup "$k"; done
}

# Key presses as typing sends them: one key-down message each.
type_keys() {
  xdotool key --delay 80 "$@"
  sleep 0.2
}

# shot NAME: a screenshot a few ticks after the last input.
shot() {
  sleep 0.2
  screenshot "$1"
}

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
