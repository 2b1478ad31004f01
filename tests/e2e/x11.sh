# Shared by the scripts that drive the real program under Xvfb; sourced,
# after WORK is set. Starts a private X server and gives the helpers that
# find the game's windows and press keys on it.

DISP=:$((${X11_BASE_DISPLAY:-90} + RANDOM % 400))
Xvfb $DISP -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
cleanup() { kill $XVFB 2>/dev/null; [ -n "${GAME:-}" ] && kill -9 $GAME 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
export DISPLAY=$DISP SDL_AUDIODRIVER=dummy
for i in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

window() {  # id of the top-level window named Kelvo whose geometry matches $1
  xwininfo -root -tree | grep '"Kelvo"' | grep -E "$1" | awk '{print $1}' | head -1
}
wait_window() {
  for i in $(seq 100); do id=$(window "$1"); [ -n "$id" ] && { echo $id; return 0; }; sleep 0.1; done
  return 1
}
# A key held for a few frames (or $2 seconds): a press and release between
# two keyboard snapshots is never seen.
press() { xdotool keydown $1; sleep ${2:-0.05}; xdotool keyup $1; }
