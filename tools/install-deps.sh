#!/usr/bin/env bash
# Installs the Debian packages the game needs: `install-deps.sh` those for
# building and playing, `install-deps.sh --test` those and the test tools too,
# `install-deps.sh --fuzz` also clang with libFuzzer for tools/fuzz.sh.
# Only missing packages are installed, as root directly or through sudo. The
# package manager's output goes to a log file; the console gets one line per
# phase, and the log's tail when a phase fails.
set -euo pipefail

# Building and playing: the toolchain (with the compiler cache and LLVM's
# linker), the engine's and the game's libraries, and what the asset tools
# need (fonts are rendered from a free typeface).
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libjsoncpp-dev libtinyxml2-dev libboost-filesystem-dev libpolyclipping-dev
  libpng-dev libjpeg-dev libwebp-dev libtiff-dev zlib1g-dev libminizip-dev
  libglew-dev uthash-dev libcgal-dev libgmp-dev libmpfr-dev libsdl2-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libsndfile1-dev libasound2-dev
  libfreetype-dev fonts-dejavu-core fonts-play
)
# Testing: GoogleTest, Google Benchmark and the virtual screen of the display tests.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
)
# tools/fuzz.sh only: clang with libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
log="${TESSARY_INSTALL_LOG:-$root/build/install-deps.log}"

packages=("${BUILD_PACKAGES[@]}")
case "${1:-}" in
  --test) packages+=("${TEST_PACKAGES[@]}") ;;
  --fuzz) packages+=("${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test|--fuzz]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
  # Ask for the password now, before the output goes to the log.
  sudo -v
fi

mkdir -p "$(dirname "$log")"
: > "$log"
# Runs one phase with its output in the log; on failure shows the log's tail.
phase() {
  local what="$1"
  shift
  echo "install-deps: $what"
  if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "$@" >> "$log" 2>&1; then
    echo "install-deps: failed; the last lines of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}

count="${#missing[@]} package"
[ ${#missing[@]} -eq 1 ] || count+="s"
echo "install-deps: $count to install (the log: $log)"
phase "updating the package lists..." apt-get update
phase "installing $count, this takes a few minutes..." \
  apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
echo "install-deps: done"
