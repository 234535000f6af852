#!/usr/bin/env bash
# The options as Linux programs have them: --help and --version print on
# stdout and exit 0 without a display; an unknown option or a bad value
# prints the usage on stderr and exits 2, opening no window.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
BIN=${1:?usage: $0 <smudgeclash binary> <artifact dir>}
E2E_TMP=$(mktemp -d)
trap e2e_cleanup EXIT

run() {  # run ARGS...: sets STATUS; output in $E2E_TMP/out and err
  timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  STATUS=$?
}

for help in --help -h; do
  run "$help"
  ((STATUS == 0)) || fail "$help: exit status $STATUS"
  grep -q "^Usage: smudgeclash \[OPTION\]" "$E2E_TMP/out" || fail "$help: no usage on stdout"
  grep -q -- "--scale N" "$E2E_TMP/out" || fail "$help: --scale is not described"
  grep -q -- "--computer N\[=LEVEL\]" "$E2E_TMP/out" || fail "$help: --computer is not described"
  [[ ! -s "$E2E_TMP/err" ]] || fail "$help: stderr: $(cat "$E2E_TMP/err")"
done

run --version
((STATUS == 0)) || fail "--version: exit status $STATUS"
grep -qE "^smudgeclash [0-9]+\.[0-9]+\.[0-9]+$" "$E2E_TMP/out" || fail "--version prints '$(cat "$E2E_TMP/out")'"

for bad in "--bogus" "--scale 0" "--scale 9" "--scale two" "--scale" "--fullscreen=yes" "--scale-mode stretch" "stray" \
  "--computer 5" "--computer 2=expert" "--computer"; do
  # shellcheck disable=SC2086 # split on purpose
  run $bad
  ((STATUS == 2)) || fail "$bad: exit status $STATUS, expected 2"
  grep -q "^smudgeclash: " "$E2E_TMP/err" || fail "$bad: no error on stderr"
  grep -q "^Usage: smudgeclash" "$E2E_TMP/err" || fail "$bad: no usage on stderr"
  [[ ! -s "$E2E_TMP/out" ]] || fail "$bad: stdout: $(cat "$E2E_TMP/out")"
  echo "$bad: $(head -n1 "$E2E_TMP/err")"
done
echo "PASS: --help, --version and bad options"
