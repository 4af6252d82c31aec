#!/usr/bin/env bash
# Runs one registered test program (the arguments are the program and its
# own arguments) for CTest, passing on its output and exit code, with one
# exception: when the program failed although every one of its cases passed,
# and its output shows LeakSanitizer's own tracer faulting at exit (its known
# cause is switched off in every executable: engine/base/SanitizerDefaults.h),
# the failure is the leak checker's, not the program's. The program is then run once more, and the
# rerun is said in the output; its result is the test's.
output="$(mktemp)"
trap 'rm -f "$output"' EXIT

"$@" >"$output" 2>&1
status=$?
cat "$output"
if [ "$status" -ne 0 ] &&
   grep -qE "Tracer caught signal|LeakSanitizer has encountered a fatal error" "$output" &&
   grep -q "^\[  PASSED  \]" "$output" && ! grep -q "^\[  FAILED  \]" "$output"; then
  echo "RERUN: every case passed, then the leak checker's tracer failed at exit; running the program once more"
  "$@"
  status=$?
fi
exit "$status"
