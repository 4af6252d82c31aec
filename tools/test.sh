#!/usr/bin/env bash
# Sets up, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole suite. Tests that need a window or a GL context run on an
# Xvfb display started here (1920x1080x24). TESSARY_JOBS caps the build and
# test parallelism (default: the number of cores). Each test suite runs in one
# process; run a single case with its program: <program> --gtest_filter=Suite.Case
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" --test
# What README.md and docs/ name (keys, conf.cfg keys, switches, paths) is
# in the code: checked in a second, before anything is built.
"$root/tools/check-docs.sh" "$root"

build="$root/build/test"
# A warning in our own code fails this build (TESSARY_WERROR). Debug
# information is line tables only (-g1): the sanitizers' reports and a
# debugger's breakpoints keep file and line, and the build takes a quarter
# less disk (about 10 GB) and links faster. Optimised for debugging (-Og):
# the small helpers (a point's operators, an iterator's steps) are inlined,
# so the game's own work under the sanitizers (a playthrough's battles) takes
# about half the time it takes unoptimised, and a file compiles a fifth
# faster (less code for the sanitizers to instrument); every sanitizer check
# stays.
cmake -S "$root" -B "$build" -G Ninja --log-level=NOTICE -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" \
  -DTESSARY_SANITIZE=ON -DTESSARY_BUILD_TESTS=ON -DTESSARY_BUILD_BENCH=ON -DTESSARY_WERROR=ON
cmake --build "$build" --parallel "${TESSARY_JOBS:-$(nproc)}"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || [ -n "${CI:-}" ]; then
  # A display no other X server holds: borrowing another run's server would
  # leave this run's windows to die with that run.
  display=""
  for _ in $(seq 100); do
    n=$((90 + RANDOM % 900))
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      display=":$n"
      break
    fi
  done
  [ -n "$display" ] || { echo "no free X display found" >&2; exit 1; }
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

export TESSARY_HEADLESS=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# Every shipped data file loads and refers to what exists.
"$build/game/tessary" --check-data "$build/assets" > "$build/data-check.log" 2>&1 || {
  grep "DATA CHECK" "$build/data-check.log"; exit 1; }
grep "DATA CHECK PASSED" "$build/data-check.log"

cd "$build"
# The race check (the battle's worker threads under ThreadSanitizer, in a
# build of their own; full runs only: arguments select a part of the suite)
# runs beside the suite at a lower priority, its output kept in
# build/tsan.log and its verdict printed at the end: a parallel run's last
# minutes are one long playthrough on one core.
tsan_log="$root/build/tsan.log"
tsan_pid=""
if [ $# -eq 0 ]; then
  nice -n 10 "$root/tools/test-tsan.sh" > "$tsan_log" 2>&1 &
  tsan_pid=$!
fi
# A failing test does not stop the run here: the run fails at the end if the
# suite or the race check failed.
ctest_status=0
ctest --output-on-failure --parallel "${TESSARY_JOBS:-$(nproc)}" "$@" || ctest_status=$?
tsan_status=0
if [ -n "$tsan_pid" ]; then
  wait "$tsan_pid" || tsan_status=$?
  if [ "$tsan_status" -eq 0 ]; then
    tail -n 1 "$tsan_log"
  else
    tail -n 60 "$tsan_log"
  fi
fi
if [ "$ctest_status" -ne 0 ] || [ "$tsan_status" -ne 0 ]; then
  [ "$ctest_status" -eq 0 ] || echo "test: ctest failed (exit $ctest_status)"
  [ "$tsan_status" -eq 0 ] || echo "test: the ThreadSanitizer battle tests failed (exit $tsan_status; log: $tsan_log)"
  exit 1
fi
