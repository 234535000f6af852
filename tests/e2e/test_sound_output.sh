#!/usr/bin/env bash
# Sound reaches the audio device: with SDL's file-writing audio driver, the
# output is silent on the menu until a cursor move plays the click.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"

raw="$E2E_TMP/sound.raw"
open_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw"
before=$(stat -c %s "$raw" 2>/dev/null || echo 0)
((before > 0)) || fail "nothing written by the audio device: $(cat "$E2E_TMP/game.err")"

press Down 1 sound_menu_2p
# The click lasts well under a second: wait for about a second more of
# output (the device writes in real time), 30 s at most.
grown=$(($(stat -c %s "$raw") + 88200)) deadline=$(($(now_ms) + 30000))
while (($(stat -c %s "$raw") < grown && $(now_ms) < deadline)); do sleep 0.1; done
$X11_TOOL close "$WID"
wait_exit 10

"$E2E_PYTHON" - "$raw" "$before" <<'PY' || fail "no click in the sound output"
import struct, sys
data = open(sys.argv[1], "rb").read()
before = int(sys.argv[2]) // 2 * 2
samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
quiet = samples[:before // 2]
after = samples[before // 2:]
if any(quiet):
    sys.exit("sound before any key: peak %d" % max(abs(s) for s in quiet))
peak = max((abs(s) for s in after), default=0)
print("output samples %d, peak after the key %d" % (len(samples), peak))
sys.exit(0 if peak > 1000 else 1)
PY
echo "PASS: sound output"
