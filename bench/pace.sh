#!/bin/sh
# The pacing benchmark: ten seconds of play on the real SDL back end under a
# private Xvfb, timed inside the game (each frame's flip) and outside it (the
# X server's damage events on the game's window, by kelvo_damagewatch); then
# the game and a bare SDL2 program (kelvo_baresdl) on the same emulated 60 Hz
# vsync display whose present costs 5 ms (libkelvo_vsyncshim), each with its
# frames a second and its key-to-picture time.
# Usage: bench/pace.sh BENCH_BIN_DIR ASSETS_DIR
set -e
BIN=$1
ASSETS=$2
WORK=$(mktemp -d /tmp/kelvo-pace-XXXXXX)
DISP=:$((${X11_BASE_DISPLAY:-90} + $$ % 400))
Xvfb $DISP -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
export DISPLAY=$DISP SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
"$BIN/kelvo_damagewatch" Kelvo 1 10 >"$WORK/outside" &
WATCH=$!
"$BIN/kelvo_pacebench" "$ASSETS" 10
wait $WATCH
cat "$WORK/outside"

# vsync60 LABEL PROGRAM ARGS...: one line, the program's and its latency.
vsync60() {
  label=$1
  shift
  line=$(LD_PRELOAD="$BIN/libkelvo_vsyncshim.so" KELVO_HZ=60 KELVO_PRESENT_MS=5 \
    KELVO_LATENCY_OUT="$WORK/latency" "$@")
  echo "vsync60_present5ms_$label: $line $(cat "$WORK/latency")"
}
vsync60 game "$BIN/kelvo_pacebench" "$ASSETS" 10
vsync60 bare "$BIN/kelvo_baresdl" 10
