#!/usr/bin/env bash
# Installs everything the tests, fuzzers, measurements and the Debian package
# need, on top of the player's set-up (scripts/setup.sh).
# Idempotent; run as root or as a user with sudo.
set -euo pipefail
cd "$(dirname "$0")"
bash setup.sh
source apt_lib.sh

packages=(
  # unit tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # end-to-end tests: a real X server, input, screenshots
  xvfb xauth xdotool libxtst6 imagemagick x11-utils python3
  # a window manager, for full screen as on a desktop
  openbox
  # fuzzing; llvm brings llvm-symbolizer, without which a crash's stack is bare addresses
  clang libclang-rt-dev llvm
  # measuring
  time
  # the browser build (compiler, the golden replays under node) and its
  # tests in a real browser (Debian's Chromium, driven by playwright-core)
  emscripten nodejs chromium
  # the Debian package: shared-library dependencies (dpkg-shlibdeps, which
  # CPack runs through `file`), and its lint
  dpkg-dev file lintian
  # a decimal-comma locale, for the number format tests
  locales
  # relays behind a load balancer, with TLS (tests/net/relay_fleet_test.py)
  haproxy openssl
)
install_packages "${packages[@]}"
# npm installs playwright-core from tests/web's lockfile. Debian's npm; a
# node of another origin that brings its own npm conflicts with it.
command -v npm >/dev/null || install_packages npm

# The tests format numbers under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup-test: could not generate de_DE.UTF-8" >&2
fi
