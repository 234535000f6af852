#!/usr/bin/env bash
# The Debian package on this machine: no lintian error (warnings are shown
# and counted in the verdict); apt-get installs it with its dependencies; the
# game starts under Xvfb from the desktop entry's Exec line and quits; dpkg -r
# removes every file it installed and leaves the players' records alone.
# It installs system-wide (as root, or through sudo), so the test command runs
# it (scripts/test.sh), never ctest.
#   usage: test_deb_package.sh <smudgeclash_*.deb> <artifact dir>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/apt_lib.sh"
source "$here/../e2e/e2e_lib.sh"
DEB=$(realpath "${1:?usage: $0 <deb> <artifact dir>}")
ART=${2:?usage: $0 <deb> <artifact dir>}
mkdir -p "$ART"

installed=0
remove_package() {
  ((installed)) && as_root dpkg -r smudgeclash >"$ART/remove.log" 2>&1 && installed=0
}
trap 'remove_package; e2e_cleanup' EXIT

# Lint: errors fail the test; warnings are shown, and counted in the verdict.
lintian --fail-on error "$DEB" 2>&1 | grep -v 'running with root privileges' | tee "$ART/lintian.txt"
((PIPESTATUS[0] == 0)) || fail "lintian reports errors"
warnings=$(grep -c '^W: ' "$ART/lintian.txt")
if ((warnings == 0)); then
  lint="lintian finds no error and no warning"
elif ((warnings == 1)); then
  lint="lintian finds no error but 1 warning (above, and in $ART/lintian.txt)"
else
  lint="lintian finds no error but $warnings warnings (above, and in $ART/lintian.txt)"
fi
echo "$lint"

as_root apt-get install -y -q --no-install-recommends "$DEB" >"$ART/install.log" 2>&1 ||
  fail "apt-get install failed: $(tail -n 20 "$ART/install.log")"
installed=1
dpkg-query -L smudgeclash >"$ART/files.txt" || fail "the package is not installed"
for f in /usr/games/smudgeclash /usr/share/applications/smudgeclash.desktop \
         /usr/share/metainfo/io.github.smudgeclash.Smudgeclash.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/smudgeclash.png /usr/share/icons/hicolor/256x256/apps/smudgeclash.png \
         /usr/share/man/man6/smudgeclash.6.gz /usr/share/doc/smudgeclash/copyright; do
  grep -qx "$f" "$ART/files.txt" || fail "the package does not install $f"
done

# Every shared library the game links names a package among its Depends.
depends=$(dpkg-deb -f "$DEB" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')
for lib in $(readelf -d /usr/games/smudgeclash | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  owners=$(dpkg-query -S "*/$lib" 2>/dev/null | sed 's/: .*//; s/:[a-z0-9]*//g' | tr ',' '\n' | sed 's/[[:space:]]//g')
  [[ -n "$owners" ]] && grep -qxFf <(printf '%s\n' $owners) <<<"$depends_names" ||
    fail "$lib (from ${owners:-no package}) is not among the Depends: $depends"
done

# Start the game the way a desktop menu would: the entry's Exec line, less
# any field codes, which this entry has none of.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/smudgeclash.desktop)
read -r -a command <<<"${exec_line//%[a-zA-Z]/}"
((${#command[@]} == 1)) || fail "unexpected Exec line: $exec_line"
e2e_start "${command[0]}" "$ART"
trap 'remove_package; e2e_cleanup' EXIT  # e2e_start set its own
home="$E2E_TMP/home"
mkdir -p "$home"
start_game HOME="$home" XDG_DATA_HOME=
wait_focused_window
quit_with_escape

# A player's record outlives the package.
record="$home/.local/share/smudgeclash/highscore.dat"
mkdir -p "$(dirname "$record")"
printf '42.0%% (Solo)\r\n1000\r\n' >"$record"
as_root dpkg -r smudgeclash >"$ART/remove.log" 2>&1 || fail "dpkg -r failed: $(cat "$ART/remove.log")"
installed=0
grep -qi 'warning' "$ART/remove.log" && fail "dpkg -r warned: $(cat "$ART/remove.log")"
[[ "$(dpkg-query -W -f='${db:Status-Abbrev}' smudgeclash 2>/dev/null)" == un* ||
   -z "$(dpkg-query -W -f='${db:Status-Abbrev}' smudgeclash 2>/dev/null)" ]] || fail "the package is still known to dpkg"
while read -r f; do
  [[ -d "$f" || ! -e "$f" ]] || fail "$f is left after removal"
done <"$ART/files.txt"
printf '42.0%% (Solo)\r\n1000\r\n' | cmp -s - "$record" || fail "the player's record changed"
echo "PASS: $lint; the package installs, starts from its desktop entry and removes cleanly"
