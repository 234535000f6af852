#!/usr/bin/env bash
# Sound reaches the audio device: with SDL's file-writing audio driver, the
# output is silent on the menu until a cursor move plays the click.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/playthrough_lib.sh"
e2e_start "$@"

raw="$E2E_TMP/sound.raw"
# The loudest sample in the output so far. The device closes after a second
# of silence and opens again for the next sound, which starts the file
# afresh: so the test never relies on an offset into it.
peak() {
  "$E2E_PYTHON" - "$raw" <<'PY'
import struct, sys
try:
    data = open(sys.argv[1], "rb").read()
except FileNotFoundError:
    data = b""
samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))
PY
}

open_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw"
[[ -s "$raw" ]] || fail "nothing written by the audio device: $(cat "$E2E_TMP/game.err")"
quiet=$(peak)
((quiet == 0)) || fail "sound before any key: peak $quiet"

press Down 1 sound_menu_2p
# The click is written in real time once the device has it: wait for it.
deadline=$(($(now_ms) + 30000)) loud=0
while ((loud <= 1000 && $(now_ms) < deadline)); do
  loud=$(peak)
  ((loud > 1000)) || sleep 0.1
done
$X11_TOOL close "$WID"
wait_exit 10
((loud > 1000)) || fail "no click in the sound output (peak $loud)"
echo "PASS: sound output (peak after the key $loud)"
