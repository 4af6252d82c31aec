#!/usr/bin/env bash
# The battle's threads under ThreadSanitizer: a second, small build (its own
# folder, build/tsan) of the battle test program, the libraries it links, the
# game and the asset tools, then one run of the battle tests. Any race report
# fails the run. tools/test.sh runs this beside the main suite; TESSARY_JOBS
# caps the build's parallelism.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/tsan"
start=$(date +%s)
# Optimised as the play build (-O3), so it also fails on the warnings only the
# optimiser finds (line tables only, -g1, enough for the race reports); for
# that it compiles the game and the asset tools too (not run here).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O3 -g1 -DNDEBUG" -DTESSARY_WERROR=ON \
  -DTESSARY_TSAN=ON -DTESSARY_BUILD_TESTS=ON -DTESSARY_BUILD_BENCH=OFF > "$build.configure.log" 2>&1 || {
  cat "$build.configure.log"; exit 1; }
cmake --build "$build" --parallel "${TESSARY_JOBS:-$(nproc)}" --target test_game_battle \
  tessary fontgen sound_synth particle_textures gui_art shape_sheet unit_art
export TESSARY_HEADLESS=1
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
cd "$build/tests/game/battle"
./test_game_battle --gtest_brief=1 > "$build/tsan-battle.log" 2>&1 || {
  grep -E "WARNING: ThreadSanitizer|SUMMARY|FAILED|Failure" "$build/tsan-battle.log" | head -40
  echo "test-tsan: the battle tests failed under ThreadSanitizer (log: $build/tsan-battle.log)"
  exit 1
}
echo "test-tsan: battle tests clean under ThreadSanitizer in $(( $(date +%s) - start )) s"
