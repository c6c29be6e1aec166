#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the demo, the figures and the scripts
# need, including every font file they read. Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format git
  libfreetype-dev libfontconfig-dev freeglut3-dev libglew-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri libstb-dev libpng-dev libjpeg62-turbo-dev
  xfonts-terminus-dos fonts-liberation fonts-dejavu-core
  fonts-dejavu-extra  # the pixel tests' italic and the pictures' extra-light faces
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick xdg-utils python3 libxtst-dev
  libxi-dev  # the window reads XInput2 button presses: their layout
  clang libclang-rt-14-dev
  libpixman-1-dev  # figures only: the anchor of the pixel benchmarks
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "All packages present."
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
