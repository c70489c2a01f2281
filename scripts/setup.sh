#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, if any is missing.
# Safe to run again: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libasio-dev
  libfreetype-dev fonts-dejavu-core libvorbis-dev zlib1g-dev
)
if [ "${QUORVEL_TEST_PACKAGES:-0}" = "1" ]; then
  # What the end-to-end and content tests need: a virtual display, screenshots, typed keys, the map
  # editor, and Mesa's GL for the window tests of the default (graphics card) renderer.
  PACKAGES+=(xvfb xauth x11-utils imagemagick tiled xdotool libgl1-mesa-dri libglx-mesa0)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
