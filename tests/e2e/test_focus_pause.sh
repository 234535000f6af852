#!/usr/bin/env bash
# Focus lost and regained in the middle of a two-player match: while another
# window has the focus the caption says " [Pause]" and no tick runs, so the
# match clock (its tick count) stands still; on return the ticks resume at
# their usual pace, without a burst to catch up. The tick times come from
# the game's tick log.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"
use_scratch_copy
open_game
ticks=$TICKS

press Down 1 focus_menu_2p
press space none focus_match
hold 60 Up a

root=$(xwininfo -root | awk '/Window id:/ {print $4}')
lost_at=$(now_ms)
timeout 5 xdotool windowfocus "$root" || fail "could not focus the root window"
wait_caption "Smudgeclash [Pause]"
paused_at=$(now_ms)
sleep 3
regain_at=$(now_ms)
timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the game again"
wait_caption "Smudgeclash"
wait_ticks 30
shot focus_match_after
expect_colour focus_match_after 80FF80  # still the match: player 1's trail
xdotool key Escape
shot_until at_mark focus_menu_after focus_menu_after 1
xdotool key Escape
wait_exit 10
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS"

"$E2E_PYTHON" - "$ticks" "$lost_at" "$paused_at" "$regain_at" "$ART/focus_pause.txt" <<'PY' || fail "ticks ran while the game had no focus"
import sys
times = [float(t) for t in open(sys.argv[1]) if t.strip()]
lost, paused, regain = (float(a) for a in sys.argv[2:5])
during = [t for t in times if lost < t < regain]
late = [t for t in during if t > paused]
before = sum(1 for t in times if t <= lost)
after = [t for t in times if t >= regain]
span = times[-1] - regain
report = ("ticks before the focus loss %d; between the loss and the return %d (%d after the pause caption); "
          "in the %.0f ms after the return %d" % (before, len(during), len(late), span, len(after)))
print(report)
open(sys.argv[5], "w").write(report + "\n")
# None once the pause shows (the ones between the focus request and the
# caption ran before the game heard of it); resumed, and at most one tick
# per 33 ms: the pause is not made up.
ok = before >= 60 and not late and 20 <= len(after) <= span / 33 + 2
sys.exit(0 if ok else 1)
PY
echo "PASS: a match paused by focus loss loses no time"
