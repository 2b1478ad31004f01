#!/bin/bash
# shellcheck disable=SC2317  # the checks are functions that screen and wait_for are handed by name
# The real program under Xvfb: the question, the full-screen window, every
# screen on the road (start, high scores, back, play, pause, play again),
# Escape; then a missing bitmap, started as from a desktop's menu (the
# message also in a box) and from a terminal (the line only). Each step waits
# for the picture it expects on screenshots, up to a deadline, and fails
# naming what never came.
# Usage: run_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
E2E_NAME="e2e"
. "$SRC/tests/e2e/setup.sh" Xvfb xdotool xwininfo convert import setsid script
. "$SRC/tests/e2e/x11.sh"

# Checks on a screenshot, in the game's coordinates (x11.sh's in_game); each
# sets WHY when it misses.
start_screen() {
  start_line "$1" &&
  bright "$1" 220 420 200 50 0.15 "the high-score button" &&
  dark "$1" 50 20 540 100 0.01 "the start screen is empty above the line"
}
# The highlighted button's letters and rim are a pale gold.
button_highlighted() { yellow "$1" 220 420 200 50 200 "the high-score button highlighted under the pointer" 0.5; }
high_scores() {
  bright "$1" 50 15 540 400 0.08 "the table" &&
  bright "$1" 60 54 530 2 0.5 "the row frames touching at 55" &&
  dark "$1" 100 240 100 3 0.6 "a row frame at 255"
}
start_again() { start_screen "$1" && dark "$1" 60 54 530 2 0.2 "the table is gone"; }
play() { bright "$1" 0 460 640 20 0.15 "the status bar" && bright "$1" 296 428 48 30 0.1 "the ship"; }
paused() { yellow "$1" 240 51 160 50 100 "the yellow title Kelvo" && bright "$1" 50 50 540 1 0.3 "the menu frame"; }
cyan() { region_count "$1" "$2" "$3" "$4" "$5" 'r<0.3 && g>0.8 && b>0.8'; }
# The menu's highlighted (cyan) line on a screenshot: 1 to 3, or 0 for none.
menu_line() {
  local n
  for n in 1 2 3; do
    above "$(in_game cyan "$1" 50 $((90 + 70 * n)) 540 25)" 300 && { echo $n; return; }
  done
  echo 0
}
playing_again() { no_yellow "$1" 240 51 160 50 20 "still paused" && bright "$1" 0 460 640 20 0.15 "the status bar again"; }

# Leaves the menu through "Return To Game", the third line of either page:
# Up from line 1, Down from line 2, then Return. A key that a busy machine
# delivers late can be taken twice or fall inside the menu's gate, so every
# step reads the menu again and goes on from what it shows.
leave_pause() {
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 )) line
  while :; do
    import -window root "$SHOTS/6-play-again.png" 2>/dev/null && playing_again 6-play-again && return 0
    line=$(menu_line 6-play-again)
    [ "$(now_ms)" -lt $deadline ] || fail "6-play-again: $WHY (the menu's highlighted line: $line)"
    case $line in
      1) press Up ;;
      2) press Down ;;
      3) press Return ;;
    esac
    # The menu takes an arrow 0.1 s and Return 0.4 s after the last key it took.
    sleep 0.45
  done
}

# --- the whole road ---
install_copy
start_game "$WORK/game" ./kelvo
answer_question
wait_window ' 1024x768\+0\+0' "the full-screen window" >/dev/null || fail "the full-screen window did not appear"
screen 1-start start_screen

# Two pixels per count: 160, 212 from the corner is the middle of the
# button's active area, which highlights the button.
pointer_to_corner pointer_home
xdotool mousemove_relative 160 212
screen 1b-on-button button_highlighted
xdotool click 1
screen 2-highscores high_scores

# Clicks are taken 0.2 s apart; the pointer is on the back button too.
sleep 0.25; xdotool click 1
screen 3-back start_again

xdotool click 3
screen 4-play play

# Return held until the menu shows: held on, it opens the options page after
# 0.4 s, whose line 1 takes no Return.
xdotool keydown Return
screen 5-pause paused
xdotool keyup Return
leave_pause
xdotool keydown Escape; wait_exit; xdotool keyup Escape
[ "$status" = 0 ] || fail "Escape ended with status $status"
echo "e2e: the road passed"

# --- a missing bitmap, started as from a desktop's menu ---
# Standard error goes to a file nobody reads: the message shows in a box too,
# after its line, and the game ends once the box is answered.
install_copy
rm "$WORK/game/Enemies.bmp"
start_game "$WORK/game" ./kelvo
# The box may come back under the question's window id, so the two are told
# apart by their size (the texts differ) instead of waiting for the question
# to go.
wait_question
box_at "$dialog"; question="${bw}x$bh"
answer_box "$dialog"
# A window named Kelvo that shows, neither the question nor the game's.
failure_box() {
  local id
  for id in $(xwininfo -root -tree | grep '"Kelvo"' | grep -vE ' 1024x768\+0\+0' | grep -vF " $question+" |
              awk '{print $1}'); do
    viewable "$id" && { box=$id; return 0; }
  done
  return 1
}
wait_for "the box saying why the game failed" failure_box
import -window root "$SHOTS/7-failure-box.png"
alive
grep -q "Enemies.bmp" "$WORK/stderr" || fail "the line was not written before the box: $(cat "$WORK/stderr")"
answer_box "$box"
wait_exit
[ "$status" = 1 ] || fail "a missing bitmap ended with status $status"
[ "$(grep -c "Enemies.bmp" "$WORK/stderr")" = 1 ] || fail "the message is not one line naming the bitmap: $(cat "$WORK/stderr")"
echo "e2e: a missing bitmap ends with a box and status 1: $(cat "$WORK/stderr")"

# --- the same from a terminal: the line only, and the game ends at once ---
install_copy
rm "$WORK/game/Enemies.bmp"
# shellcheck disable=SC2016  # $0 is the inner shell's
start_game "$WORK/game" sh -c 'exec script -qefc ./kelvo "$0" >/dev/null' "$WORK/terminal"
answer_question
wait_exit
[ "$status" = 1 ] || fail "a missing bitmap from a terminal ended with status $status (a box waiting?)"
grep -q "kelvo: .*Enemies.bmp" "$WORK/terminal" || fail "the terminal did not get the line: $(cat "$WORK/terminal")"
echo "e2e: from a terminal, a missing bitmap ends with its line only"
exit 0
