#!/usr/bin/env bash
# The window: 640x480, fixed size, icon set, caption "Smudgeclash" while
# focused and "Smudgeclash [Pause]" while not, and the program ends when the
# window is closed. Runs without a sound device (this machine has none).
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

start_game
wait_window

geometry=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$geometry" == "640x480" ]] || fail "client area is $geometry, expected 640x480"

# Fixed size: the minimum and maximum sizes are both 640x480 (no resizing, no maximise).
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
grep -q "minimum size: 640 by 480" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: 640 by 480" <<<"$hints" || fail "no fixed maximum size: $hints"
# The form sets the icon while it is created, just after the window opens.
deadline=$(($(now_ms) + 5000))
until xprop -id "$WID" _NET_WM_ICON | grep -q "Icon (32 x 32)"; do
  (($(now_ms) < deadline)) || fail "the window has no 32x32 icon"
  sleep 0.05
done

xdotool windowfocus --sync "$WID"
wait_caption "Smudgeclash"

root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus --sync "$root"
wait_caption "Smudgeclash [Pause]"
screenshot paused

xdotool windowfocus --sync "$WID"
wait_caption "Smudgeclash"

# A window manager's close button: WM_DELETE_WINDOW.
$X11_TOOL close "$WID" || fail "could not send the close request"
wait_exit 5
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after closing the window"
grep -qi "sound" "$E2E_TMP/game.err" || echo "note: no sound message on stderr (a sound device exists?)"
echo "PASS: window, captions, close"
