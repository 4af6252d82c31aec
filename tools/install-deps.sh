#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the asset tools need.
# Only missing packages are installed; works as root (no sudo) or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  # engine and game libraries
  libjsoncpp-dev libtinyxml2-dev libboost-filesystem-dev libpolyclipping-dev
  libpng-dev libjpeg-dev libwebp-dev libtiff-dev zlib1g-dev libminizip-dev
  libglew-dev uthash-dev libcgal-dev libgmp-dev libmpfr-dev libsdl2-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libsndfile1-dev
  # asset tools (fonts rendered from a free font)
  libfreetype-dev fonts-dejavu-core fonts-play
)
# tools/fuzz.sh only: clang with libFuzzer.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
