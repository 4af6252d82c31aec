#!/usr/bin/env bash
# Plays the real game through scripts, as the end-to-end tests do:
#   run-playthrough.sh <tessary> <assets> <play_sheet> <output folder> <run>...
# Every run starts the binary once in one game folder, made fresh from the
# build's assets with a conf.cfg for 1920x1080, windowed, every effect on and
# the developer keys, its battles seeded from the fleet (TESSARY_BATTLE_SEED).
# A run is a script file (tests/e2e/*.script), or
# "kill:<log text>:<script>", which ends the game with SIGKILL as soon as the
# log shows the text (the script then only has to bring the game there).
# Runs follow each other in the same game folder, so a later run finds what
# an earlier one saved. A first run "from:<folder>" starts from a copy of the
# game folder another playthrough left in <folder>/game instead of a fresh
# one (a long chain handed over at a saved state, so that its later parts
# can play side by side: tests/e2e/CMakeLists.txt makes the earlier
# playthrough a CTest fixture of the later ones). Each run's shots go to
# <output>/shots/run<N>, its log to <output>/run<N>.log, and all shots in
# order to <output>/contact_sheet.png.
# <output>/frame_times.txt tables every run's median frame time per screen
# (from the runs' "AUTOMATION FRAME TIME" lines).
# A run fails on a non-zero exit (a failed script step exits with 3), a
# sanitizer report, a crash file, a saved file set aside as damaged, or a
# script that did not reach its end.
set -uo pipefail
# Paths may be relative: each run starts in its game folder.
binary=$(realpath -m "$1") assets=$(realpath -m "$2") sheet_tool=$(realpath -m "$3") output=$(realpath -m "$4")
shift 4
[ -n "${DISPLAY:-}" ] || { echo "playthrough: no DISPLAY (tools/test.sh starts Xvfb)"; exit 1; }

rm -rf "$output"
game="$output/game"
if [[ "${1:-}" == from:* ]]; then
  handed_over="$(realpath -m "${1#from:}")/game"
  shift
  [ -d "$handed_over/PLAYERS" ] || { echo "playthrough: no game folder handed over in $handed_over"; exit 1; }
  mkdir -p "$output"
  cp -a "$handed_over" "$game"
  echo "playthrough: starting from the game folder in $handed_over"
else
  mkdir -p "$game/PLAYERS"
  for entry in "$assets"/*; do
    [ "$(basename "$entry")" = PLAYERS ] || cp -r "$entry" "$game/"
  done
  sed -e 's/"res_w" : [0-9]*/"res_w" : 1920/' -e 's/"res_h" : [0-9]*/"res_h" : 1080/' \
      -e 's/"full_screen" : true/"full_screen" : false/' -e 's/"dev_cheats" : false/"dev_cheats" : true/' \
      -e 's/"v_sync" : true/"v_sync" : false/' -e 's/"use_default_resolution" : true/"use_default_resolution" : false/' \
      -e 's/"render_\([a-z_]*\)" : false/"render_\1" : true/' \
      "$assets/conf_org.cfg" > "$game/PLAYERS/conf.cfg"
fi

export TESSARY_HEADLESS=1
# The developer keys would seed every battle from the clock: the battles take
# the fleet's seed instead, so the queens come in where the scripts expect them.
export TESSARY_BATTLE_SEED="${TESSARY_BATTLE_SEED-profile}"
# The fixed-step clock: each frame advances the game 1/60 s and the next one
# starts at once, waits count game time, battle workers run inline; so a run
# takes as long as the machine needs to compute it, and plays the same on a
# fast or a busy machine. TESSARY_SCRIPT_CLOCK=paced plays at the wall clock's
# 60 frames a second instead.
export TESSARY_SCRIPT_CLOCK="${TESSARY_SCRIPT_CLOCK:-fixed}"
# The software rasteriser of the test display spends most of a run's time:
# the game updates every frame but draws every 60th, a game second apart (and
# every shot's frames).
export TESSARY_SCRIPT_DRAW_EVERY="${TESSARY_SCRIPT_DRAW_EVERY:-60}"

# The frame times table: one row per screen of every run. A figure is a
# player's only from an OPTIMISED build drawing every frame (draw every 1).
frame_times="$output/frame_times.txt"
drawing="drawing every $TESSARY_SCRIPT_DRAW_EVERY frames"
if [ -n "${TESSARY_SCRIPT_MIN_FRAME_MS:-}" ]; then
  drawing="slow mode: every frame drawn, each at least $TESSARY_SCRIPT_MIN_FRAME_MS ms"
fi
{
  echo "# Median wall time of a drawn frame's work (events, update, draw, audio tick) per screen:"
  echo "# the frames after each shot, named by it. 1920x1080, every effect on, $drawing."
  echo "# \"over\" marks a median above 16.7 ms (60 frames a second)."
  printf '%-4s %-10s %-32s %-28s %10s %7s\n' run build script screen median_ms frames
} > "$frame_times"
add_frame_times() {  # <run number> <script> <log>
  local build
  build=$(sed -n 's/.*AUTOMATION BUILD: \([A-Z]*\).*/\1/p' "$3" | head -n 1)
  sed -n 's/.*AUTOMATION FRAME TIME \(.*\): MEDIAN \([0-9.]*\) MS OVER \([0-9]*\) FRAMES.*/\1 \2 \3/p' "$3" |
    while read -r screen median frames; do
      printf '%-4s %-10s %-32s %-28s %10s %7s%s\n' "$1" "${build:-?}" "$(basename "$2")" "$screen" "$median" \
        "$frames" "$(awk -v m="$median" 'BEGIN { if (m > 16.7) print "  over" }')"
    done >> "$frame_times"
}
failed=0
number=0
for run in "$@"; do
  if [[ "$run" == conf:* ]]; then
    setting="${run#conf:}"
    key="${setting%%=*}" value="${setting#*=}"
    if ! grep -qF "\"$key\" :" "$game/PLAYERS/conf.cfg"; then
      echo "playthrough: conf.cfg has no key \"$key\""
      failed=1
      continue
    fi
    sed -i "s/\"$key\" : [^,]*/\"$key\" : $value/" "$game/PLAYERS/conf.cfg"
    echo "playthrough: conf.cfg $key set to $value"
    continue
  fi
  number=$((number + 1))
  kill_text=""
  script="$run"
  if [[ "$run" == kill:* ]]; then
    rest="${run#kill:}"
    kill_text="${rest%%:*}"
    script="${rest#*:}"
  fi
  script=$(realpath -m "$script")
  log="$output/run$number.log"
  shots="$output/shots/run$number"
  echo "playthrough: run $number: $(basename "$script")${kill_text:+ (killed at \"$kill_text\")}"
  start=$(date +%s)
  if [ -n "$kill_text" ]; then
    (cd "$game" && TESSARY_SCRIPT="$script" TESSARY_SCRIPT_OUTPUT="$shots" exec "$binary") > "$log" 2>&1 &
    pid=$!
    deadline=$((start + 3600))
    while kill -0 "$pid" 2>/dev/null && ! grep -qF "$kill_text" "$log" && [ "$(date +%s)" -lt "$deadline" ]; do
      sleep 0.05
    done
    if ! grep -qF "$kill_text" "$log"; then
      echo "playthrough: run $number never logged \"$kill_text\""
      tail -n 40 "$log"
      failed=1
    fi
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    add_frame_times "$number" "$script" "$log"
    echo "playthrough: run $number killed after \"$kill_text\" ($(( $(date +%s) - start )) s)"
    continue
  fi
  (cd "$game" && TESSARY_SCRIPT="$script" TESSARY_SCRIPT_OUTPUT="$shots" exec timeout 3600 "$binary") \
    > "$log" 2>&1 &
  pid=$!
  wait "$pid"
  status=$?
  echo "playthrough: run $number ended with $status after $(( $(date +%s) - start )) s"
  grep -E "AUTOMATION (STEP FAILED|FRAME TIME|SCRIPT)" "$log" | sed 's/^/  /'
  add_frame_times "$number" "$script" "$log"
  if [ "$status" -ne 0 ]; then
    if grep -q "AUTOMATION SCRIPT DONE" "$log" && ! grep -q "AUTOMATION STEP FAILED" "$log" &&
       grep -qE "Tracer caught signal|LeakSanitizer has encountered a fatal error" "$log"; then
      echo "  the script passed; the leak checker's own tracer failed at exit (not the game's fault)"
    else
      failed=1
      tail -n 40 "$log"
    fi
  fi
  if ! grep -q "AUTOMATION SCRIPT DONE" "$log"; then
    echo "playthrough: run $number did not reach the end of its script"
    failed=1
  fi
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|WARNING: ThreadSanitizer" "$log"; then
    echo "playthrough: run $number has a sanitizer report"
    grep -nE -A20 "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" | head -n 60
    failed=1
  fi
  # Saves are whole whenever the game ends, killed or closed: nothing it
  # reads back may be set aside as damaged.
  if grep -qE "DAMAGED .* KEPT AS|IS DAMAGED" "$log"; then
    echo "playthrough: run $number found damaged saved files"
    grep -E "DAMAGED" "$log" | head -n 10
    failed=1
  fi
  for crash in CRASH_DATA.txt LOG_FOR_CRASH_REPORT.txt; do
    if [ -e "$game/$crash" ]; then
      echo "playthrough: run $number left $crash"
      failed=1
    fi
  done
done

shots=()
while IFS= read -r shot; do shots+=("$shot"); done < <(find "$output/shots" -name '*.png' | sort)
if [ "${#shots[@]}" -gt 0 ]; then
  "$sheet_tool" "$output/contact_sheet.png" "${shots[@]}" || failed=1
  echo "playthrough: ${#shots[@]} shots, contact sheet $output/contact_sheet.png (in this order):"
  printf '  %s\n' "${shots[@]#"$output"/shots/}"
fi
echo "playthrough: frame times per screen in $frame_times"
exit "$failed"
