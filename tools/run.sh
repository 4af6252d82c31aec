#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game.
# The game folder (assets, PLAYERS with the saved profiles) lives under the
# user's data directory, so profiles survive rebuilds; assets are refreshed from
# the build on every start.
# TESSARY_JOBS caps the build's parallelism (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja --log-level=NOTICE -DCMAKE_BUILD_TYPE=Release -DTESSARY_BUILD_TESTS=OFF
cmake --build "$build" --parallel "${TESSARY_JOBS:-$(nproc)}"

game_folder="${XDG_DATA_HOME:-$HOME/.local/share}/tessary"
mkdir -p "$game_folder/PLAYERS"
if [ -d "$build/assets" ]; then
  cp -a "$build/assets/." "$game_folder/"
fi
cd "$game_folder"
exec "$build/game/tessary" "$@"
