#!/bin/sh
# run.sh FUZZERS SECONDS [READER...]: fuzzes each reader (all of them when none
# is named) for SECONDS, all at once, one core each. The corpus each grows is
# kept beside the fuzzers (FUZZERS/corpus/READER), seeded from
# tests/fuzz/corpus/READER and tests/fuzz/regressions/READER; what a fuzzer
# finds goes to tests/fuzz/crashes/READER/, to become a regression input. Ends
# with a line a reader: executions, findings; fails when anything was found.
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
seconds=$2
shift 2
readers=${*:-bitmap wave scores demo map font}
log=$bin/logs
mkdir -p "$log"
for r in $readers; do
  mkdir -p "$bin/corpus/$r" "$here/crashes/$r"
  seeds="$here/corpus/$r"
  [ -d "$here/regressions/$r" ] && seeds="$seeds $here/regressions/$r"
  max=65536
  if [ "$r" = font ]; then
    # Whole fonts are the seeds that reach every table: the faces the game
    # draws with, as fontconfig finds them here.
    for face in Verdana Arial "Courier New"; do
      file=$(fc-match -f '%{file}' "$face:bold" 2>/dev/null) && [ -f "$file" ] && cp "$file" "$bin/corpus/$r/"
    done
    max=1048576
  fi
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  "$bin/fuzz_$r" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len=$max -artifact_prefix="$here/crashes/$r/" "$bin/corpus/$r" $seeds >"$log/$r.log" 2>&1 &
done
wait
found=0
for r in $readers; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log/$r.log" | tail -1)
  findings=$(find "$here/crashes/$r" -type f -newer "$log" | wc -l)
  [ "$findings" -gt 0 ] && found=1
  echo "$r: ${runs:-0} executions, $findings findings (log: $log/$r.log)"
done
exit $found
