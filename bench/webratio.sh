#!/bin/sh
# The browser build against the native one on the busy demo, interleaved:
# each round times the native timedemo (kelvo_demobench, the median of its
# three runs) and the WebAssembly one under Node.js (the median of its
# second to fourth runs), in an order that alternates, and takes their
# ratio; prints each timedemo's first WebAssembly run too (the one a single
# `node kelvo-timedemo.js` gives, its caches cold), and last
# web_cold_ratio= for that first run and web_ratio=<median native fps /
# WebAssembly fps> [lowest..highest].
# Usage: bench/webratio.sh BENCH_BIN_DIR WEB_OBJ_DIR DEMO ASSETS [ROUNDS]
set -eu
BIN=$1
WEB=$2
DEMO=$3
ASSETS=$4
ROUNDS=${5:-7}
fps() { sed -n 's/.*fps=\([0-9.]*\).*/\1/p'; }
native() { "$BIN/kelvo_demobench" "$DEMO" "$ASSETS" | fps; }
web() { node "$WEB/kelvo-timedemo.js" "$DEMO" "$ASSETS" 4 | fps | tr '\n' ' '; }
ratios=""
coldRatios=""
r=1
while [ "$r" -le "$ROUNDS" ]; do
  if [ $((r % 2)) -eq 1 ]; then n=$(native); w=$(web); else w=$(web); n=$(native); fi
  # The four runs' figures, the first of them cold.
  cold=$(echo "$w" | awk '{print $1}')
  warm=$(echo "$w" | awk '{print $2; print $3; print $4}' | sort -n | sed -n 2p)
  ratio=$(echo "$n $warm" | awk '{printf "%.2f", $1 / $2}')
  coldRatio=$(echo "$n $cold" | awk '{printf "%.2f", $1 / $2}')
  echo "round $r: native_fps=$n wasm_fps=$warm wasm_cold_fps=$cold ratio=$ratio cold_ratio=$coldRatio"
  ratios="$ratios$ratio
"
  coldRatios="$coldRatios$coldRatio
"
  r=$((r + 1))
done
spread() { sort -n | awk -v name="$1" '{v[NR] = $1} END {printf "%s=%.2f [%.2f..%.2f]\n", name, v[int((NR + 1) / 2)], v[1], v[NR]}'; }
printf '%s' "$coldRatios" | spread web_cold_ratio
printf '%s' "$ratios" | spread web_ratio
