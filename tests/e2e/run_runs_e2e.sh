#!/bin/bash
# shellcheck disable=SC2317  # the checks are functions that screen and wait_for are handed by name
# The runs of the scores, with the real program under Xvfb: a game played
# (fire held, the ship swept from side to side) until its shield is gone, its
# score entered under a name; the run it kept beside the table; on the
# high-score screen the rank's digit shows the run with its label, faster and
# to its end, Return goes back there and the game plays on; the table is the
# same as before; --verify reaches the score of the row.
# Usage: run_runs_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
E2E_NAME="e2e_runs"
. "$SRC/tests/e2e/setup.sh" Xvfb xdotool xwininfo convert import setsid
. "$SRC/tests/e2e/x11.sh"

# Checks in the game's coordinates (x11.sh's in_game): more_than NAME x y w h
# FX LIMIT, more than LIMIT pixels of the rectangle pass FX.
more_than() { above "$(in_game region_count "$1" "$2" "$3" "$4" "$5" "$6")" "$7"; }

ORANGE='r>0.9 && g>0.45 && g<0.75 && b<0.4'     # the name entry's title
LABEL='r>0.9 && g>0.65 && g<0.9 && b<0.35'      # the viewer's label
BOX='r<0.15 && g<0.15 && b>0.15 && b<0.35'      # the viewer's message box

# Its orange title and score line, and no status bar: no explosion of the game.
name_entry() {
  { more_than "$1" 90 50 400 40 "$ORANGE" 300 && more_than "$1" 80 150 480 45 "$ORANGE" 500 &&
    ! bright "$1" 0 460 640 20 0.05 "the status bar"; } || { WHY="no name entry"; return 1; }
}
game_over() { bright "$1" 200 200 240 40 0.08 "Game Over"; }
high_scores() {
  { bright "$1" 50 15 540 400 0.08 "the table" && bright "$1" 60 54 530 2 0.5 "the row frames touching at 55"; } || return 1
  # No label: the viewer has gone.
  ! more_than "$1" 0 0 640 18 "$LABEL" 50 || { WHY="the viewer's label is still there"; return 1; }
}
checking() {
  { more_than "$1" 0 0 640 18 "$LABEL" 50 && more_than "$1" 40 160 560 100 "$BOX" 2000; } ||
    { WHY="no viewer"; return 1; }
}
replaying() {
  more_than "$1" 0 0 360 18 "$LABEL" 150 || { WHY="no label"; return 1; }
  bright "$1" 0 460 640 20 0.15 "the status bar under the label" || return 1
  ! more_than "$1" 40 160 560 100 "$BOX" 2000 || { WHY="a message instead of the run"; return 1; }
}
ended() {
  { more_than "$1" 0 0 360 18 "$LABEL" 150 && more_than "$1" 40 340 560 50 "$BOX" 2000; } ||
    { WHY="no message at the end of the run"; return 1; }
}

install_copy
# A table any game enters, at the top.
for i in $(seq 10); do printf '%d,"LOW%d"\r\n' $(( 110 - 10 * i )) "$i"; done >"$WORK/game/hscores.dat"
start_game "$WORK/game" ./kelvo
answer_question
game=$(wait_window ' 1024x768\+0\+0' "the full-screen window") || fail "the full-screen window did not appear"
xdotool windowfocus "$game" 2>/dev/null
screen 1-start start_line
xdotool click 3

# Play until the shield is gone: fire three seconds of every four, the ship
# swept from side to side. Level 1 alone takes from half a minute to nearly
# two, so a game lasts one to four minutes; the bound leaves twice that for a
# busy machine, whose game runs slower.
started=$(now_ms)
step=0
until import -window root "$SHOTS/2-play.png" 2>/dev/null && name_entry 2-play; do
  alive
  [ $(( $(now_ms) - started )) -lt 480000 ] || fail "the game did not end within eight minutes"
  if [ $(( step % 12 )) -lt 9 ]; then xdotool keydown space; else xdotool keyup space; fi
  if [ $(( step % 2 )) = 0 ]; then dir=Left; else dir=Right; fi
  xdotool keydown $dir; sleep 0.33; xdotool keyup $dir
  step=$(( step + 1 ))
done
xdotool keyup space
played=$(( ($(now_ms) - started) / 1000 ))
cp "$SHOTS/2-play.png" "$SHOTS/3-name-entry.png"
sleep 0.3
for key in r u n; do press $key 0.08; sleep 0.3; done
press Return 0.1
screen 4-game-over game_over

runs=("$WORK"/game/replays/run-*.demo)
if [ ${#runs[@]} != 1 ] || [ ! -f "${runs[0]}" ]; then
  fail "not one run beside the table: $(ls -a "$WORK/game/replays" 2>&1)"
fi
row=$(head -1 "$WORK/game/hscores.dat" | tr -d '\r')
score=${row%%,*}
[ "$row" = "$score,\"RUN\"" ] || fail "the first row is not the score entered: $row"
echo "e2e_runs: played $played s to $score; the run is $(basename "${runs[0]}") ($(stat -c %s "${runs[0]}") bytes)"
table_before=$(md5sum <"$WORK/game/hscores.dat")

# The game-over screen takes Return after five seconds.
sleep 5.2
press Return 0.1
screen 5-start-again start_line
pointer_to_corner pointer_home
xdotool mousemove_relative 160 212
sleep 0.2
xdotool click 1
screen 6-high-scores high_scores

# The rank's digit: the run is checked, then shown with its label. A run of
# a game or two checks in a few frames, often before the first picture can be
# taken, so a picture of the check is kept when one is caught; that the check
# decides before anything of the run shows is proved by the unit tests, where
# a changed run is refused and never shown.
xdotool keydown 1
for k in $(seq -w 8); do import -window root "$SHOTS/7-checking-$k.png" 2>/dev/null; done
xdotool keyup 1
checked=''
for k in $(seq -w 8); do
  [ -z "$checked" ] && [ -f "$SHOTS/7-checking-$k.png" ] && checking "7-checking-$k" && checked=$k &&
    mv "$SHOTS/7-checking-$k.png" "$SHOTS/7-checking.png"
  rm -f "$SHOTS/7-checking-$k.png"
done
echo "e2e_runs: the check was ${checked:+caught on picture $checked}${checked:-over before a picture was taken}"
screen 8-replay replaying
press Right 0.08; sleep 0.1; press Right 0.08; sleep 0.1; press Right 0.08
E2E_DEADLINE=60 screen 9-replay-end ended
alive
press Return 0.1
screen 10-back high_scores
alive
[ "$(md5sum <"$WORK/game/hscores.dat")" = "$table_before" ] || fail "watching the run changed the table"
[ "$(ls "$WORK/game/replays")" = "$(basename "${runs[0]}")" ] || fail "watching the run changed the runs"
xdotool keydown Escape; wait_exit; xdotool keyup Escape
[ "$status" = 0 ] || fail "Escape ended with status $status"

# Shared: the file alone says what score it reaches.
(cd "$WORK" && game/kelvo --verify "${runs[0]}" >"$WORK/verify.out" 2>"$WORK/stderr")
verified=$?
[ $verified = 0 ] || fail "--verify ended with $verified"
grep -q " score=$score .*name=\"RUN\"" "$WORK/verify.out" || fail "--verify did not reach $score: $(cat "$WORK/verify.out")"
echo "e2e_runs: $(cat "$WORK/verify.out")"
echo "e2e_runs passed"
exit 0
