#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the game needs.
# Idempotent: packages already present are left alone. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # run: SDL, text, and the cartoon face that stands in for "Coolsville"
  libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-comic-neue fonts-dejavu-core
  # end-to-end tests: a real X server, input, screenshots
  xvfb xauth xdotool imagemagick x11-utils python3
  # fuzzing
  clang libclang-rt-dev
  # measuring
  time
  # a decimal-comma locale, for the number format tests
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

if ((${#missing[@]} > 0)); then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests format numbers under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not generate de_DE.UTF-8" >&2
fi
