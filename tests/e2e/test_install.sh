#!/usr/bin/env bash
# `cmake --install` lays out a self-contained game folder with its desktop
# entry, icons and metainfo, and the installed game starts and quits.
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

# The installed executable runs from its own folder, with nothing beside it.
BIN="$game/smudgeclash"
start_game
wait_focused_window
quit_with_escape
echo "PASS: the install is a self-contained folder with its desktop entry, icons and metainfo"
