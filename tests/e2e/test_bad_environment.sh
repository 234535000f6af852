#!/usr/bin/env bash
# The game in a bad environment: no sound device, and a high-score file that
# is empty, of one line, very wide, megabytes of garbage, with a NUL byte,
# read-only, a directory, or beside an executable in a read-only folder. Each
# time the game starts, shows the menu with the high-score line the file
# gives, runs on, quits with status 0 on Escape and leaves the file alone.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
ORIG_BIN=$BIN
score_line="304x30+336+242"  # the menu's high-score text, left of the window's edge
right_edge="20x30+620+242"
solo=$'42.0% (Solo)\r\n1000\r\n'

# An ALSA without cards, whatever this machine has: the sound cannot start.
printf 'pcm.!default { type hw card 9 }\n' >"$E2E_TMP/no-cards.conf"
no_sound=(SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$E2E_TMP/no-cards.conf")

# new_case NAME: a folder of its own with a copy of the game; SCORE is where
# its high-score file goes.
new_case() {
  CASE=$1
  CASE_DIR="$E2E_TMP/case-$CASE"
  mkdir -p "$CASE_DIR"
  cp "$ORIG_BIN" "$CASE_DIR/smudgeclash"
  BIN="$CASE_DIR/smudgeclash"
  SCORE="$CASE_DIR/highscore.dat"
}

# run_case [ENV=VALUE...]: the menu shows (the floor and black lettering),
# the game keeps running, and Escape ends it with status 0; the screenshot
# is $ART/bad_$CASE.png.
run_case() {
  local before after
  before=$(ls -lAR --time-style=full-iso "$CASE_DIR" | sha1sum)
  local t0=$(now_ms)
  open_game "$@"
  shot "bad_$CASE"
  local share
  share=$($X11_TOOL greyshare "$E2E_TMP/bad_$CASE.ppm" 198 232 400)
  awk -v s="$share" 'BEGIN {exit !(s >= 0.05)}' || fail "$CASE: no floor on the menu (floor-grey share $share)"
  (($(colour_pixels "bad_$CASE" 000000 "300x200+40+165") > 200)) || fail "$CASE: no menu items"
  wait_ticks 60  # fails if the game ends by itself
  xdotool key Escape
  wait_exit 10
  ((GAME_STATUS == 0)) || fail "$CASE: exit status $GAME_STATUS after Escape on the menu"
  expect_no_sanitizer_report
  cp "$E2E_TMP/game.err" "$ART/bad_$CASE.err"
  after=$(ls -lAR --time-style=full-iso "$CASE_DIR" | sha1sum)
  [[ "$before" == "$after" ]] || fail "$CASE: the game's folder changed"
  echo "$CASE: menu shown, clean exit ($(($(now_ms) - t0)) ms)"
}

hs_black() { colour_pixels "bad_$1" 000000 "${2:-$score_line}"; }

# No sound device, no file: the default record, and the game says why it
# is silent.
new_case default
run_case "${no_sound[@]}"
grep -q '^smudgeclash: no sound: ' "$E2E_TMP/game.err" || fail "no word of the missing sound device on stderr"
(($(hs_black default) > 50)) || fail "default: no high-score text"

new_case solo
printf '%s' "$solo" >"$SCORE"
run_case
expect_different bad_default bad_solo "$score_line"

# One line without its line end: the same text, pixels 0.
new_case one_line
printf '42.0%% (Solo)' >"$SCORE"
run_case
expect_same bad_solo bad_one_line "$score_line"

# Empty: a blank high-score line.
new_case empty
: >"$SCORE"
run_case
(($(hs_black empty) == 0)) || fail "empty: the high-score line is not blank"

# 300 characters: read whole, drawn up to the window's edge.
new_case wide
{ printf 'W%.0s' $(seq 300); printf '\r\n5\r\n'; } >"$SCORE"
run_case
(($(hs_black wide "$right_edge") > 20)) || fail "wide: the text stops short of the window's edge"

# A NUL byte inside line 1 does not cut the text short.
new_case nul
printf '42.0%% (So\0lo)\r\n1000\r\n' >"$SCORE"
run_case
expect_different bad_solo bad_nul "$score_line"
(($(hs_black nul "30x30+448+242") > 20)) || fail "nul: the text ends at the NUL byte"

# 10 MB of random bytes, and 10 MB that are one line.
new_case garbage
head -c 10485760 /dev/urandom >"$SCORE"
run_case
new_case garbage_one_line
head -c 10485760 /dev/urandom | tr '\r\n' 'xy' >"$SCORE"
run_case
(($(hs_black garbage_one_line) > 20)) || fail "garbage_one_line: no high-score text"

# Read-only file: read as usual, kept as it is.
new_case read_only
printf '%s' "$solo" >"$SCORE"
chmod 444 "$SCORE"
run_case
expect_same bad_solo bad_read_only "$score_line"
printf '%s' "$solo" | cmp -s - "$SCORE" && [[ "$(stat -c %a "$SCORE")" == 444 ]] || fail "read_only: the file changed"

# A directory of that name: the default record; the directory stays.
new_case directory
mkdir "$SCORE"
run_case
expect_same bad_default bad_directory "$score_line"
[[ -d "$SCORE" && -z "$(ls -A "$SCORE")" ]] || fail "directory: the directory changed"

# The executable in a read-only folder, with a record beside it.
new_case read_only_folder
printf '%s' "$solo" >"$SCORE"
chmod 555 "$CASE_DIR"
run_case
chmod 755 "$CASE_DIR"
expect_same bad_solo bad_read_only_folder "$score_line"

echo "PASS: bad environments"
