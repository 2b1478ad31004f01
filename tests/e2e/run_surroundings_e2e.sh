#!/bin/bash
# The real program in broken surroundings: no display at all; started with
# its standard descriptors closed; ended by SIGTERM, SIGINT or SIGKILL at the
# question, on the start screen and in play, leaving no process behind; its
# window destroyed, its connection killed and its X server killed under it.
# Usage: run_surroundings_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
for tool in Xvfb xdotool xwininfo; do
  command -v $tool >/dev/null || { echo "surroundings e2e: $tool is missing (make test installs it)"; exit 1; }
done

WORK=$(mktemp -d)
fail() { echo "surroundings e2e FAILED: $*"; exit 1; }

install_copy() {
  rm -rf "$WORK/game"; mkdir -p "$WORK/game"
  cp "$KELVO" "$WORK/game/kelvo"
  cp "$SRC"/assets/* "$WORK/game/"
}

# --- no display, before any X server runs ---
install_copy
(cd "$WORK/game" && exec timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY ./kelvo 2>"$WORK/stderr"); status=$?
[ $status = 1 ] || fail "without a display the game ended with status $status: $(cat "$WORK/stderr")"
grep -q '^kelvo: there is no display to show the game on' "$WORK/stderr" ||
  fail "without a display the game said: $(cat "$WORK/stderr")"
grep -q zenity "$WORK/stderr" && fail "without a display the game talks of zenity: $(cat "$WORK/stderr")"
echo "surroundings e2e: without a display: $(grep '^kelvo:' "$WORK/stderr")"

X11_BASE_DISPLAY=1000 . "$SRC/tests/e2e/x11.sh"

# Starts the copy with the signals at their defaults (a background job of a
# script would otherwise ignore SIGINT); $1 closes the standard descriptors.
start() {
  if [ "${1:-}" = closed ]; then
    (cd "$WORK/game" && exec env --default-signal=INT,TERM ./kelvo <&- >&- 2>&-) &
  else
    (cd "$WORK/game" && exec env --default-signal=INT,TERM ./kelvo 2>"$WORK/stderr") &
  fi
  GAME=$!
  QUESTION=$(wait_window ' [0-9]+x[0-9]+\+') || fail "the question did not appear"
}
# Yes at the question; without a window manager the box gets keys only
# while the pointer is over it.
answer() {
  eval "$(xwininfo -id $QUESTION | awk '/Absolute upper-left X/ {print "dx=" $4} /Absolute upper-left Y/ {print "dy=" $4}
    /Width/ {print "dw=" $2} /Height/ {print "dh=" $2}')"
  xdotool mousemove $((dx + dw / 2)) $((dy + dh / 2)); sleep 0.2
  xdotool windowfocus $QUESTION 2>/dev/null; xdotool key Return
}
answer_yes() {
  answer
  WINDOW=$(wait_window ' 1024x768\+0\+0') || fail "the game's window did not appear"
  xdotool windowfocus $WINDOW 2>/dev/null
}
# Waits up to $1 seconds for the game to end; sets status.
wait_exit() {
  for i in $(seq $(($1 * 10))); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
  if kill -0 $GAME 2>/dev/null; then kill -9 $GAME; wait $GAME 2>/dev/null; status=timeout; else wait $GAME 2>/dev/null; status=$?; fi
  GAME=
}
gone() { [ ! -e /proc/$1 ] || grep -q '^[0-9]* ([^)]*) Z' /proc/$1/stat; }
# Waits up to 3 s for each of the processes the game had started to end.
expect_children_gone() {
  for child in $1; do
    for i in $(seq 30); do gone $child && break; sleep 0.1; done
    gone $child || { kill -9 $child; fail "$2: the game's child $child outlived it"; }
  done
}
children() { pgrep -P $GAME | tr '\n' ' '; }

# --- closed descriptors, then SIGTERM at the question ---
install_copy
start closed
for fd in 0 1 2; do
  to=$(readlink /proc/$GAME/fd/$fd)
  [ "$to" = /dev/null ] || fail "started with descriptor $fd closed, the game has it on $to"
done
box=$(children)
[ -n "$box" ] || fail "no process shows the question"
kill -TERM $GAME
wait_exit 3
[ "$status" = 143 ] || fail "SIGTERM at the question ended the game with status $status"
expect_children_gone "$box" "SIGTERM at the question"
echo "surroundings e2e: closed descriptors are opened on /dev/null; SIGTERM at the question ends all"

# --- SIGKILL at the question ---
start
box=$(children)
[ -n "$box" ] || fail "no process shows the question"
kill -KILL $GAME
wait_exit 3
expect_children_gone "$box" "SIGKILL at the question"
echo "surroundings e2e: SIGKILL at the question leaves no process behind"

# --- SIGINT on the start screen, SIGTERM in play ---
start
answer_yes
kill -INT $GAME
wait_exit 3
[ "$status" = 130 ] || fail "SIGINT on the start screen ended the game with status $status: $(cat "$WORK/stderr")"
start
answer_yes
xdotool click 3
kill -TERM $GAME
wait_exit 3
[ "$status" = 143 ] || fail "SIGTERM in play ended the game with status $status: $(cat "$WORK/stderr")"
echo "surroundings e2e: SIGINT and SIGTERM end the running game at once"

# --- a failure with the standard descriptors closed ---
rm "$WORK/game/Enemies.bmp"
start closed
answer
wait_exit 10
[ "$status" = 1 ] || fail "a missing bitmap with the descriptors closed ended with status $status"
echo "surroundings e2e: a failure with the descriptors closed ends with status 1"

# --- the display lost under the running game ---
expect_lost() {
  wait_exit 10
  [ "$status" = 1 ] || fail "$1: the game ended with status $status: $(cat "$WORK/stderr")"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q '^kelvo: the display was lost' "$WORK/stderr" ||
    fail "$1: the game said: $(cat "$WORK/stderr")"
  echo "surroundings e2e: $1: $(cat "$WORK/stderr")"
}
install_copy
start
answer_yes
xdotool windowclose $WINDOW
expect_lost "the window destroyed"
start
answer_yes
xdotool windowkill $WINDOW
expect_lost "the connection killed"
start
answer_yes
kill $XVFB
expect_lost "the X server killed"
exit 0
