#!/usr/bin/env bash
# Without an X server the game says so on stderr and ends with a non-zero
# status at once; it never hangs or runs windowless.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

check_refuses() {  # DESCRIPTION ENV...
  local what=$1 status
  shift
  timeout 10 env "$@" "$BIN" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  status=$?
  ((status != 124)) || fail "$what: still running after 10 s"
  ((status != 0)) || fail "$what: exit status 0"
  grep -qi "display" "$E2E_TMP/err" || fail "$what: no message about the display: $(cat "$E2E_TMP/err")"
  echo "$what: status $status: $(grep -i display "$E2E_TMP/err" | head -n1)"
}

check_refuses "DISPLAY unset" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
check_refuses "no server at DISPLAY" -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999
echo "PASS: no display"
