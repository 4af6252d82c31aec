#!/usr/bin/env bash
# Builds the fuzz program with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs fuzz targets, each for
# the given number of seconds:
#
#     tools/fuzz.sh <seconds> [target...]      (default: every target)
#
# Targets are the folders of tests/fuzz/corpus. Their stored inputs seed each
# run; inputs found on the way stay in build/fuzz/corpus/<target>, and an
# input that breaks a loader is written to build/fuzz/artifacts/<target>/
# (copy it into tests/fuzz/corpus/<target>/ with the fix, so the corpus test
# replays it from then on). TESSARY_FUZZ_PARALLEL targets run at once
# (default 1); TESSARY_JOBS caps the build. Targets that draw (the sprite
# sheet build) use an Xvfb display started here when there is none. Exits
# non-zero when any target found a fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?usage: tools/fuzz.sh <seconds> [target...]}"
shift
"$root/tools/install-deps.sh" --fuzz

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTESSARY_FUZZ=ON -DTESSARY_BUILD_TESTS=ON -DTESSARY_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tessary_fuzz --parallel "${TESSARY_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in "$root"/tests/fuzz/corpus/*/; do
    targets+=("$(basename "$folder")")
  done
fi

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export TESSARY_HEADLESS=1
# The targets' scratch files, in memory when possible.
scratch="$(mktemp -d /dev/shm/tessary-fuzz.XXXXXX 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
export TESSARY_FUZZ_SCRATCH="$scratch"

run_target() {
  local target="$1"
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts" "$build/logs"
  TESSARY_FUZZ_TARGET="$target" "$build/tests/fuzz/tessary_fuzz" "$work" "$root/tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" >"$build/logs/$target.log" 2>&1
}

status=0
running=0
for target in "${targets[@]}"; do
  if [ ! -d "$root/tests/fuzz/corpus/$target" ]; then
    echo "fuzz: no target $target" >&2
    exit 2
  fi
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "${TESSARY_FUZZ_PARALLEL:-1}" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done

printf '%-16s %14s %10s %s\n' target executions "exec/s" faults
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}' | tail -1)"
  rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}' | tail -1)"
  faults="$(find "$build/artifacts/$target" -type f | wc -l)"
  printf '%-16s %14s %10s %s\n' "$target" "${runs:-?}" "${rate:-?}" "$faults"
  [ "$faults" -eq 0 ] || status=1
done
exit "$status"
