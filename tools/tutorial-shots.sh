#!/usr/bin/env bash
# Shoots the tutorial slide shows' pictures from the game's own screens and
# writes them into assets/TUTORIAL (the authored assets, copied into every
# build). Builds tutorial_shots in the test build (build/test, configured by
# tools/test.sh; or the folder TESSARY_BUILD names), runs it (arguments go
# to the program, e.g. --gtest_filter=BattleTopics.*)
# on an Xvfb display of its own and writes a contact sheet of the pictures to
# <build>/tutorial_shots_contact.png. The pictures only depend on the
# fixtures' fixed seeds and frame times: two runs give the same bytes.
# TESSARY_TUTORIAL_WHOLE=<folder> keeps the whole screens there as well.
#
# The words on the pictures come from tools/tutorialshots/slide_texts.json.
# Every run keeps the pictures unlettered in <build>/tutorial_bare;
# `tools/tutorial-shots.sh --words` letters them again from there in
# seconds after a change to that file alone (the bytes a full run gives).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSARY_BUILD:-$root/build/test}"
out="${TESSARY_TUTORIAL_OUT:-$root/assets}"
cmake --build "$build" --target tutorial_shots --parallel "${TESSARY_JOBS:-3}"
export TESSARY_TUTORIAL_OUT="$out" TESSARY_TUTORIAL_BARE="$build/tutorial_bare"
export TESSARY_TUTORIAL_SHEET="$build/tutorial_shots_contact.png"
export ASAN_OPTIONS="detect_leaks=0" LSAN_OPTIONS="detect_leaks=0"
mkdir -p "$out/TUTORIAL"

if [ "${1:-}" = "--words" ]; then
  (cd "$build" && "$build/tests/tutorialshots/tutorial_shots" --words-only)
  echo "tutorial-shots: pictures lettered again in $out/TUTORIAL, contact sheet $TESSARY_TUTORIAL_SHEET"
  exit 0
fi

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
# A display no other server holds.
n=$((200 + RANDOM % 100))
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
  n=$((n + 1))
done
display=":$n"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

export DISPLAY="$display" TESSARY_HEADLESS=1
(cd "$build" && "$build/tests/tutorialshots/tutorial_shots" "$@")
echo "tutorial-shots: pictures in $out/TUTORIAL, contact sheet $build/tutorial_shots_contact.png"
