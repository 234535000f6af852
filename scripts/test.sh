#!/usr/bin/env bash
# Sets up, builds and runs every test: once optimised (with the benchmarks
# built, so they keep compiling; the browser build from it, under node and in
# Chromium, and embedded in it; and the Debian package built from that build,
# installed and removed), once under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-test.sh

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMUDGECLASH_TESTS=ON -DSMUDGECLASH_BENCH=ON
cmake --build build -j"$jobs"

# The browser build from the native generators; then the native game again,
# with that page embedded for it to serve to browsers (only the embedding and
# the links are rebuilt).
SMUDGECLASH_NATIVE_BUILD=build bash scripts/build-web.sh build-web
cmake -S . -B build -DSMUDGECLASH_WEB_SITE="$PWD/build-web/site"
cmake --build build -j"$jobs"

# The end-to-end tests that play whole matches in real time (label "long")
# spend minutes waiting, not computing: they run beside the steps below, from
# here on, when the game is built for good.
# Their own process group, so that a failure of a step below stops them too.
setsid ctest --test-dir build --output-on-failure -L long >build/long-tests.log 2>&1 &
long_tests=$!
trap 'kill -- -"$long_tests" 2>/dev/null || true' EXIT

ctest --test-dir build --output-on-failure -j"$jobs" -LE long

# The browser build's own tests: the golden replays under node, and the page
# played in Chromium.
ctest --test-dir build-web --output-on-failure -j"$jobs"

# The Debian packages from the same build: lint, install on this machine,
# start (the game from its desktop entry, the relay as its unit would), remove.
rm -f build/smudgeclash_*.deb build/smudgeclash-relay_*.deb
(cd build && cpack -G DEB)
bash tests/package/test_deb_package.sh build/smudgeclash_*.deb build/package-artifacts
relay_debs=(build/smudgeclash-relay_*.deb)
if [[ -e "${relay_debs[0]}" ]]; then
  bash tests/package/test_relay_package.sh "${relay_debs[0]}" build/relay-package-artifacts
else
  echo "SKIP: the relay's package: the relay program (target smudgeclash-relay) is not built"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMUDGECLASH_SANITIZE=ON -DSMUDGECLASH_TESTS=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE long

if ! wait "$long_tests"; then
  cat build/long-tests.log
  echo "test.sh: the long end-to-end tests failed" >&2
  exit 1
fi
trap - EXIT
tail -n 4 build/long-tests.log

# Fuzz the readers of outside bytes (high-score file, bitmaps, sounds,
# replays) with
# libFuzzer, about a minute each, from the seed corpus in fuzz/corpus.
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DSMUDGECLASH_FUZZ_SECONDS=60
cmake --build build-fuzz -j"$jobs"
# Each fuzzer is one process on one core: they run side by side.
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"
