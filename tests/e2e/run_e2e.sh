#!/bin/bash
# The real program under Xvfb: the question, the full-screen window, every
# screen on the road (start, high scores, back, play, pause, play again),
# Escape; then a missing bitmap. Screens are checked on screenshots.
# Usage: run_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
for tool in Xvfb xdotool xwininfo convert; do
  command -v $tool >/dev/null || { echo "e2e: $tool is missing (make test installs it)"; exit 1; }
done

WORK=$(mktemp -d)
SHOTS=${KELVO_E2E_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
. "$SRC/tests/e2e/x11.sh"

fail() { echo "e2e FAILED: $*"; [ -n "${1:-}" ] && ls "$SHOTS"; exit 1; }

# A copy of the program and its assets, so that a bitmap can be taken away.
install_copy() {
  rm -rf "$WORK/game"; mkdir -p "$WORK/game"
  cp "$KELVO" "$WORK/game/kelvo"
  cp "$SRC"/assets/* "$WORK/game/"
}

answer_yes() {
  dialog=$(wait_window ' [0-9]+x[0-9]+\+') || fail "the question did not appear"
  geometry=$(xwininfo -id $dialog | grep -E 'Width|Height' | awk '{print $2}' | tr '\n' x)
  [ "$geometry" != "1024x768x" ] || fail "the question box is full screen"
  import -window root "$SHOTS/0-question.png"
  xdotool windowfocus $dialog 2>/dev/null; xdotool key Return
}

shot() { sleep 0.5; import -window root "$SHOTS/$1.png"; }
# Mean brightness (0..1) of a rectangle given in the game's 640 x 480
# coordinates; the 1024 x 768 screen shows the picture at 1.6 times.
mean() {
  convert "$SHOTS/$1.png" -crop "$(( $4 * 16 / 10 ))x$(( $5 * 16 / 10 ))+$(( $2 * 16 / 10 ))+$(( $3 * 16 / 10 ))" \
    -colorspace Gray -format '%[fx:mean]' info:
}
# Number of yellow pixels (strong red and green, little blue) in a rectangle.
yellow() {
  convert "$SHOTS/$1.png" -crop "$(( $4 * 16 / 10 ))x$(( $5 * 16 / 10 ))+$(( $2 * 16 / 10 ))+$(( $3 * 16 / 10 ))" \
    -fx 'r>0.8 && g>0.8 && b<0.3' -format '%[fx:mean*w*h]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
expect_bright() { above "$(mean "$1" $2 $3 $4 $5)" "$6" || fail "$1: nothing at ($2, $3) ${4}x$5 ($7)"; }
expect_dark() { above "$6" "$(mean "$1" $2 $3 $4 $5)" || fail "$1: ($2, $3) ${4}x$5 is not dark ($7)"; }

wait_exit() {  # waits up to 10 s for the game; sets status
  for i in $(seq 100); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
  if kill -0 $GAME 2>/dev/null; then kill -9 $GAME; status=timeout; return; fi
  wait $GAME; status=$?
}

# --- the whole road ---
install_copy
(cd "$WORK/game" && exec ./kelvo 2>"$WORK/stderr") &
GAME=$!
answer_yes
game=$(wait_window ' 1024x768\+0\+0') || fail "the full-screen window did not appear"
xdotool windowfocus $game 2>/dev/null
shot 1-start
expect_bright 1-start 100 200 440 25 0.05 "the line Right Click to Begin the game"
expect_bright 1-start 220 420 200 50 0.15 "the high-score button"
expect_dark 1-start 50 20 540 100 0.01 "the start screen is empty above the line"

# The pointer starts at (0, 0) and moves two pixels per count: 160, 212 to
# the middle of the button's active area.
xdotool mousemove_relative -- -1000 -1000; sleep 0.2
xdotool mousemove_relative 160 212; sleep 0.3
xdotool click 1
shot 2-highscores
expect_bright 2-highscores 50 15 540 400 0.08 "the table"
expect_bright 2-highscores 60 54 530 2 0.5 "the row frames touching at 55"
expect_dark 2-highscores 100 240 100 3 0.6 "a row frame at 255"

sleep 0.3
xdotool click 1  # the pointer is on the back button too
shot 3-back
expect_bright 3-back 100 200 440 25 0.05 "the start screen again"
expect_dark 3-back 60 54 530 2 0.2 "the table is gone"

xdotool click 3
shot 4-play
expect_bright 4-play 0 460 640 20 0.15 "the status bar"
expect_bright 4-play 296 428 48 30 0.1 "the ship"

press Return
shot 5-pause
[ "$(yellow 5-pause 240 51 160 50)" -gt 100 ] || fail "5-pause: the yellow title Kelvo"
expect_bright 5-pause 50 50 540 1 0.3 "the menu frame"

# Up goes to "Return To Game", Return leaves the pause.
sleep 0.5; press Up; sleep 0.5; press Return
shot 6-play-again
[ "$(yellow 6-play-again 240 51 160 50)" -lt 20 ] || fail "6-play-again: still paused"
expect_bright 6-play-again 0 460 640 20 0.15 "the status bar again"

xdotool keydown Escape; wait_exit; xdotool keyup Escape
[ "$status" = 0 ] || fail "Escape ended with status $status: $(cat "$WORK/stderr")"
echo "e2e: the road passed"

# --- a missing bitmap ---
install_copy
rm "$WORK/game/Enemies.bmp"
(cd "$WORK/game" && exec ./kelvo 2>"$WORK/stderr") &
GAME=$!
answer_yes
wait_exit
[ "$status" = 1 ] || fail "a missing bitmap ended with status $status"
grep -q "Enemies.bmp" "$WORK/stderr" || fail "the message does not name the bitmap: $(cat "$WORK/stderr")"
echo "e2e: a missing bitmap ends with status 1: $(cat "$WORK/stderr")"
GAME=
exit 0
