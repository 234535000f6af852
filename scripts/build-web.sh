#!/usr/bin/env bash
# Builds the browser version of the game into a folder of static files:
#   bash scripts/build-web.sh [folder]      (default: build-web)
# The page is then in FOLDER/site (index.html, smudgeclash.js, smudgeclash.wasm);
# any static web server shows it, e.g. python3 -m http.server -d build-web/site.
# Installs the player's packages and Debian's emscripten when missing (as root or
# through sudo), and builds the native generators in ${SMUDGECLASH_NATIVE_BUILD:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/apt_lib.sh

out=${1:-build-web}
native=${SMUDGECLASH_NATIVE_BUILD:-build}
jobs=$(nproc)

bash scripts/setup.sh
install_packages emscripten

# The generators run natively: pictures, sounds and the prepared glyphs.
[[ -f "$native/CMakeCache.txt" ]] || cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$native" -j"$jobs" --target asset_generator glyph_atlas_generator

# Debian's emscripten runs its JavaScript tools with Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its prebuilt libraries sit in a cache that a plain user may not write; one
# of the user's own serves when it does not.
if [[ ! -w /usr/share/emscripten/cache ]]; then
  export EM_CACHE=${EM_CACHE:-$PWD/$out/emscripten-cache}
  [[ -d "$EM_CACHE" ]] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi
emcmake cmake -S web -B "$out" -DSMUDGECLASH_NATIVE_BUILD="$(realpath "$native")" >/dev/null
cmake --build "$out" -j"$jobs"
echo "The page is in $out/site: serve it with python3 -m http.server -d $out/site"
