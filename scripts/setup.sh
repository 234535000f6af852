#!/usr/bin/env bash
# Installs the Debian 12 packages that building and playing the game need, and
# nothing more: the compiler, CMake, SDL2, SDL2_ttf, fontconfig and the font
# (FreeType and HarfBuzz, SDL_ttf's engines, also prepare the glyphs that
# builds without SDL_ttf draw texts with), and Boost's Asio and Beast
# (header-only), which online play's server and client are built on.
# The test command's own tools come from scripts/setup-test.sh.
# Idempotent; run as root or as a user with sudo.
set -euo pipefail
source "$(dirname "$0")/apt_lib.sh"

install_packages \
  cmake g++ make pkg-config \
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev \
  libboost-dev \
  fonts-comic-neue  # the cartoon face that stands in for "Coolsville"
