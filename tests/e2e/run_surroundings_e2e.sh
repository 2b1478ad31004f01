#!/bin/bash
# shellcheck disable=SC2317  # the checks are functions that screen and wait_for are handed by name
# The real program in broken surroundings: no display at all; demos that
# never end; started with its standard descriptors closed; ended by SIGTERM,
# SIGINT or SIGKILL at the question, on the start screen and in play, leaving
# no process behind; its window destroyed, its connection killed and its X
# server killed under it, in play and at the question. Every wait polls for
# what it expects, up to a deadline.
# Usage: run_surroundings_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
E2E_NAME="surroundings e2e"
. "$SRC/tests/e2e/setup.sh" Xvfb xdotool xwininfo import setsid script

# --- no display, before any X server runs ---
# Nor the runtime folder where Wayland would look, about which libwayland
# has a line of its own to say: only the game's line is printed.
install_copy
(cd "$WORK/game" && exec timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u XDG_SESSION_TYPE \
  ./kelvo 2>"$WORK/stderr"); status=$?
[ $status = 1 ] || fail "without a display the game ended with status $status"
if [ "$(wc -l <"$WORK/stderr")" != 1 ] || ! grep -q '^kelvo: there is no display to show the game on' "$WORK/stderr"; then
  fail "without a display, not the game's one line"
fi
grep -q zenity "$WORK/stderr" && fail "without a display the game talks of zenity"
echo "surroundings e2e: without a display: $(grep '^kelvo:' "$WORK/stderr")"

# --- demos that never end, headless ---
mkfifo "$WORK/pipe.demo"
for demo in /dev/zero "$WORK/pipe.demo"; do
  (cd "$WORK/game" && exec timeout 30 ./kelvo --timedemo "$demo" 2>"$WORK/stderr"); status=$?
  [ $status = 2 ] || fail "--timedemo $demo ended with status $status"
  grep -q "^kelvo: $demo: cannot read the demo: it is a" "$WORK/stderr" || fail "--timedemo $demo"
  echo "surroundings e2e: --timedemo $demo: $(cat "$WORK/stderr")"
done
rm -f "$WORK/stderr"

. "$SRC/tests/e2e/x11.sh"

# The signals at their defaults: a script's background job would otherwise
# ignore SIGINT, and the game keeps what it is given.
start() { start_game "$WORK/game" env --default-signal=INT,TERM ./kelvo; }
# The same with the standard descriptors closed.
start_closed() {
  (cd "$WORK/game" && exec setsid env --default-signal=INT,TERM ./kelvo <&- >&- 2>&-) &
  GAME=$!
}
question_shown() { wait_question; QUESTION=$dialog; }
playing() {
  answer_question
  WINDOW=$(wait_window ' 1024x768\+0\+0' "the game's window") || fail "the game's window did not appear"
  xdotool windowfocus "$WINDOW" 2>/dev/null
}
# A failure's message shows in a box too, as standard error is no terminal.
answer_failure_box() {
  box=$(wait_window ' [0-9]{1,3}x[0-9]{1,3}\+' "the failure's box") || fail "$1: no box says why"
  wait_for "the failure's box on the screen" viewable "$box"
  answer_box "$box"
}
gone() { [ ! -e "/proc/$1" ] || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"; }
children_gone() { for child in $BOX; do gone "$child" || return 1; done; }
# Waits a few seconds at most for the game and every process it had started
# to end; sets status.
ends_promptly() {
  E2E_DEADLINE=3 wait_for "$1: the end of the game" game_gone
  E2E_DEADLINE=3 wait_for "$1: the end of the process showing the question ($BOX)" children_gone
  wait $GAME 2>/dev/null; status=$?
  GAME=
}
box_process() {
  BOX=$(pgrep -P $GAME | tr '\n' ' ')
  [ -n "$BOX" ] || fail "no process shows the question"
}

# --- closed descriptors, then SIGTERM at the question ---
install_copy
start_closed
question_shown
for fd in 0 1 2; do
  to=$(readlink /proc/$GAME/fd/$fd)
  [ "$to" = /dev/null ] || fail "started with descriptor $fd closed, the game has it on $to"
done
box_process
kill -TERM $GAME
ends_promptly "SIGTERM at the question"
[ "$status" = 143 ] || fail "SIGTERM at the question ended the game with status $status"
echo "surroundings e2e: closed descriptors are opened on /dev/null; SIGTERM at the question ends all"

# --- SIGKILL at the question ---
start
question_shown
box_process
kill -KILL $GAME
ends_promptly "SIGKILL at the question"
echo "surroundings e2e: SIGKILL at the question leaves no process behind"

# --- SIGINT on the start screen, SIGTERM in play ---
start
playing
kill -INT $GAME
BOX=
ends_promptly "SIGINT on the start screen"
[ "$status" = 130 ] || fail "SIGINT on the start screen ended the game with status $status"
start
playing
xdotool click 3
kill -TERM $GAME
ends_promptly "SIGTERM in play"
[ "$status" = 143 ] || fail "SIGTERM in play ended the game with status $status"
echo "surroundings e2e: SIGINT and SIGTERM end the running game at once"

# --- a failure with the standard descriptors closed ---
rm "$WORK/game/Enemies.bmp"
start_closed
question_shown
answer_box "$QUESTION"
answer_failure_box "a missing bitmap"
wait_exit
[ "$status" = 1 ] || fail "a missing bitmap with the descriptors closed ended with status $status"
echo "surroundings e2e: a failure with the descriptors closed ends with status 1"

# --- the display lost under the running game ---
# From a terminal, so that the line is the whole report (no box follows it);
# the terminal's output is kept in $WORK/terminal.
start_in_terminal() {
  rm -f "$WORK/terminal"
  # shellcheck disable=SC2016  # $0 is the inner shell's
  start_game "$WORK/game" sh -c 'exec script -qefc "env --default-signal=INT,TERM ./kelvo" "$0" >/dev/null' \
    "$WORK/terminal"
}
said() { tr -d '\r' <"$WORK/terminal" | grep -v '^Script \|^$'; }
lost() {
  wait_exit
  [ "$status" = 1 ] || fail "$1: the game ended with status $status: $(said)"
  { [ "$(said | wc -l)" = 1 ] && said | grep -q '^kelvo: the display was lost'; } ||
    fail "$1: not one line saying the display was lost: $(said)"
  echo "surroundings e2e: $1: $(said)"
}
install_copy
start_in_terminal
playing
xdotool windowclose "$WINDOW"
lost "the window destroyed"
start_in_terminal
playing
xdotool windowkill "$WINDOW"
lost "the connection killed"
start_in_terminal
playing
kill $XVFB
lost "the X server killed"

# --- the X server killed at the question ---
# Standard error is a file, as from a desktop's menu: the one line that says
# the display was lost is all, with no word of the box that went with it.
start_x
start
question_shown
kill $XVFB
wait_exit
[ "$status" = 1 ] || fail "the X server killed at the question: the game ended with status $status"
if [ "$(wc -l <"$WORK/stderr")" != 1 ] || ! grep -q '^kelvo: the display was lost' "$WORK/stderr"; then
  fail "the X server killed at the question: not one line saying the display was lost"
fi
echo "surroundings e2e: the X server killed at the question: $(cat "$WORK/stderr")"
exit 0
