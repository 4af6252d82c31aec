#!/usr/bin/env bash
# Plays the same runs twice on the fixed-step clock, each time in a fresh game
# folder, and checks that both leave the same log lines in the same order:
#   compare-runs.sh <tessary> <assets> <play_sheet> <output folder> <run>...
# (the runs as run-playthrough.sh takes them). What may differ between two
# honest runs is left out of the comparison: the runner's wall-time lines
# (step times, frame times), durations the game logs, wall-clock dates, file
# names drawn from the clock, memory addresses and the two output folders.
# The first differing lines are printed.
set -uo pipefail
binary="$1" assets="$2" sheet_tool="$3" output=$(realpath -m "$4")
shift 4
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

rm -rf "$output"
mkdir -p "$output"
export TESSARY_SCRIPT_CLOCK=fixed
failed=0
for take in first second; do
  if bash "$here/run-playthrough.sh" "$binary" "$assets" "$sheet_tool" "$output/$take" "$@" \
      > "$output/$take.out" 2>&1; then
    echo "compare-runs: the $take take:"
    grep -E "^playthrough: run [0-9]+ (ended|killed)" "$output/$take.out" | sed 's/^/  /'
  else
    echo "compare-runs: the $take take failed"
    tail -n 60 "$output/$take.out"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

normalise() {  # <log> <take folder>
  sed -E -e "s#$2#<OUTPUT>#g" \
    -e '/^AUTOMATION (STEP [0-9]+ TOOK|FRAME TIME)/d' \
    -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/<DATE>/g' \
    -e '/DURATION/s/[0-9]+/<N>/g' \
    -e 's#(PART_SPRITES/+)[0-9a-z]+\.png#\1<ID>.png#g' \
    -e 's/0x[0-9a-fA-F]+/<ADDRESS>/g' "$1"
}
runs=0
for first in "$output"/first/run*.log; do
  name=$(basename "$first")
  second="$output/second/$name"
  runs=$((runs + 1))
  normalise "$first" "$output/first" > "$output/first_$name"
  normalise "$second" "$output/second" > "$output/second_$name"
  if ! diff -u "$output/first_$name" "$output/second_$name" > "$output/$name.diff"; then
    echo "compare-runs: $name differs between the two takes ($(grep -c '^[-+][^-+]' "$output/$name.diff") lines); the first differences:"
    head -n 40 "$output/$name.diff"
    failed=1
  else
    echo "compare-runs: $name: $(wc -l < "$output/first_$name") lines, the same in both takes"
  fi
done
[ "$runs" -gt 0 ] || { echo "compare-runs: no run logs"; exit 1; }
exit "$failed"
