#!/usr/bin/env bash
# A full one-player match in real time (two minutes) sets a new record: the
# results screen asks for a name (F11 switching to the whole screen and back
# types nothing into it), Enter saves highscore.dat beside the executable,
# and the next start shows the record on the menu.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
source "$(dirname "$0")/display_lib.sh"
e2e_start "$@"
use_scratch_copy
score_file="$(dirname "$BIN")/highscore.dat"
[[ ! -e "$score_file" ]] || fail "a high-score file is there before the first match"
open_game

shot record_menu_before
at_mark record_menu_before 0 || fail "the cursor starts on $(mark record_menu_before)"
press space none match_start  # "1P Game (Score)"
match_start=$(now_ms)
first_tick=$(ticks_so_far)

# Paint for most of the two minutes (3600 ticks): forward, turning now and then.
while (($(ticks_so_far) - first_tick < 3300)); do
  hold 60 Up
  hold 12 Up Left
done

# The results screen: the mark stands before "Return to menu" again. Bounded
# by ten minutes in all, for a machine that runs the ticks late.
until grab poll && at_mark poll return; do
  (($(now_ms) - match_start < 600000)) || fail "no results screen within ten minutes"
  wait_ticks 15
done
echo "match over after $((($(now_ms) - match_start) / 1000)) s"
shot results
expect_colour results 6DD96D 20  # player 1's results colour

type_keys a shift+b
window=$(window_geometry)
press_f11 800x600+0+0
press_f11 "$window"
type_keys 1
shot results_named
expect_different results results_named "640x30+0+258"
press Return 0 record_menu
expect_different record_menu_before record_menu "300x30+330+240"

# The file: "<percent>% (aB1)" CR LF "<pixels>" CR LF, nothing else.
[[ -f "$score_file" ]] || fail "no highscore.dat beside the executable"
mapfile -t lines <"$score_file"
((${#lines[@]} == 2)) || fail "highscore.dat has ${#lines[@]} lines"
[[ "$(tail -c 2 "$score_file" | od -An -tx1 | tr -d ' \n')" == 0d0a ]] || fail "no CR LF at the end"
[[ "${lines[0]}" =~ ^([0-9]+)\.([0-9])%\ \(aB1\)$'\r'$ ]] || fail "line 1 reads '${lines[0]}'"
shown=$((BASH_REMATCH[1] * 10 + BASH_REMATCH[2]))
[[ "${lines[1]}" =~ ^([1-9][0-9]*)$'\r'$ ]] || fail "line 2 reads '${lines[1]}'"
pixels=${BASH_REMATCH[1]}
size=$(stat -c %s "$score_file")
((size == ${#lines[0]} + ${#lines[1]} + 2)) || fail "highscore.dat holds $size bytes"
# The percentage in tenths; a count right on a half may read either way,
# depending on which side of the half its double lies.
tenths=$((pixels * 10 / 2560)) rest=$((pixels * 10 % 2560))
if ((rest > 1280)); then tenths=$((tenths + 1)); fi
if ((rest == 1280)); then
  ((shown == tenths || shown == tenths + 1)) || fail "$pixels pixels shown as ${lines[0]}"
else
  ((shown == tenths)) || fail "$pixels pixels shown as ${lines[0]}"
fi
echo "saved: $(tr -d '\r' <"$score_file" | tr '\n' ' ')"

xdotool key Escape
wait_exit 10

# A new start reads the record back.
open_game
shot record_menu_restart
expect_same record_menu record_menu_restart
xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape on the menu"
echo "PASS: a full one-player match sets a record that is saved and read back"
