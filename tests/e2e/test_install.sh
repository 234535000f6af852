#!/usr/bin/env bash
# `cmake --install` lays out a self-contained game folder with its desktop
# entry, icons and metainfo, and the installed game starts and quits; the
# component "system" lays out /usr as the Debian package does.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_start "$@"

build=$(dirname "$(realpath "$BIN")")
stage="$E2E_TMP/stage"
DESTDIR="$stage" cmake --install "$build" >"$E2E_TMP/install.log" 2>&1 || fail "install failed: $(cat "$E2E_TMP/install.log")"

prefix=$(awk -F= '$1 == "CMAKE_INSTALL_PREFIX:PATH" {print $2}' "$build/CMakeCache.txt")
xdg=$(awk -F= '$1 == "SMUDGECLASH_XDG_DATA:PATH" {print $2}' "$build/CMakeCache.txt")
game="$stage$prefix"
for f in smudgeclash smudgeclash.desktop io.github.smudgeclash.Smudgeclash.metainfo.xml \
         icons/smudgeclash-32.png icons/smudgeclash-256.png; do
  [[ -s "$game/$f" ]] || fail "missing $prefix/$f"
done
for f in applications/smudgeclash.desktop metainfo/io.github.smudgeclash.Smudgeclash.metainfo.xml \
         icons/hicolor/32x32/apps/smudgeclash.png icons/hicolor/256x256/apps/smudgeclash.png; do
  [[ -s "$stage$xdg/$f" ]] || fail "missing $xdg/$f"
done
grep -qx "Exec=$prefix/smudgeclash" "$game/smudgeclash.desktop" || fail "the desktop entry does not start the installed game"
grep -qx "Icon=smudgeclash" "$game/smudgeclash.desktop" || fail "the desktop entry names no icon"
"$E2E_PYTHON" - "$game/io.github.smudgeclash.Smudgeclash.metainfo.xml" <<'PY' || fail "the metainfo is not well-formed XML"
import sys, xml.dom.minidom
xml.dom.minidom.parse(sys.argv[1])
PY
[[ "$(identify -format '%wx%h' "$game/icons/smudgeclash-256.png")" == 256x256 ]] || fail "the large icon is not 256x256"

[[ ! -e "$game/games" && ! -e "$game/share" ]] || fail "the system layout leaked into the game folder"

# The system layout, as the Debian package lays it out.
sys="$E2E_TMP/system"
DESTDIR="$sys" cmake --install "$build" --component system --prefix /usr >"$E2E_TMP/install-system.log" 2>&1 ||
  fail "system install failed: $(cat "$E2E_TMP/install-system.log")"
for f in games/smudgeclash share/applications/smudgeclash.desktop \
         share/metainfo/io.github.smudgeclash.Smudgeclash.metainfo.xml \
         share/icons/hicolor/32x32/apps/smudgeclash.png share/icons/hicolor/256x256/apps/smudgeclash.png \
         share/man/man6/smudgeclash.6.gz share/doc/smudgeclash/copyright share/doc/smudgeclash/changelog.gz; do
  [[ -s "$sys/usr/$f" ]] || fail "system layout: missing /usr/$f"
done
grep -qx "Exec=/usr/games/smudgeclash" "$sys/usr/share/applications/smudgeclash.desktop" ||
  fail "system layout: the desktop entry does not start /usr/games/smudgeclash"
zcat "$sys/usr/share/man/man6/smudgeclash.6.gz" | grep -q '^\.SH FILES' || fail "system layout: no FILES in the man page"
[[ "$(identify -format '%wx%h' "$sys/usr/share/icons/hicolor/32x32/apps/smudgeclash.png")" == 32x32 ]] ||
  fail "system layout: the small icon is not 32x32"

# The installed executable runs from its own folder, with nothing beside it.
BIN="$game/smudgeclash"
start_game
wait_focused_window
quit_with_escape
echo "PASS: the install is a self-contained folder with its desktop entry, icons and metainfo"
