#!/bin/sh
# One line of make test's summary for one half: its name, then ctest's
# closing line and the tests that failed, or why the half has no such line.
#   test-summary.sh NAME STATUS CTEST_LOG
name=$1 status=$2 log=$3
line=$(grep -E '^[0-9]+% tests passed' "$log" 2>/dev/null | tail -n 1)
if [ -n "$line" ]; then
  failed=$(awk '/^The following tests FAILED:/ { listed = 1; next }
    listed && sub(/^[[:space:]]+[0-9]+ - /, "") { printf "%s%s", sep, $0; sep = "; " }' "$log")
  echo "$name: $line${failed:+ (failed: $failed)}"
elif [ "$status" = 0 ]; then
  echo "$name: passed"
else
  echo "$name: FAILED before its tests ran (the set-up or the build; see above)"
fi
