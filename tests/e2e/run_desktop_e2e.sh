#!/bin/bash
# The real program on a desktop under Xvfb: the command line (--help,
# --version, an unknown option), the manual page and the desktop entry, then a game that starts in full screen and
# is switched to a window and back with Alt+Enter during play, resized,
# switched away from and unmapped, and ended with Escape. Every step is
# checked on the window's geometry and on screenshots.
# Usage: run_desktop_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
for tool in Xvfb xdotool xwininfo convert import; do
  command -v $tool >/dev/null || { echo "desktop e2e: $tool is missing (make test installs it)"; exit 1; }
done

WORK=$(mktemp -d)
SHOTS=${KELVO_E2E_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
fail() { echo "desktop e2e FAILED: $*"; exit 1; }

# --- the command line, no display needed ---
out=$("$KELVO" --help 2>"$WORK/err"); status=$?
[ $status = 0 ] || fail "--help ended with status $status"
for word in --windowed --integer-scale --version Alt+Enter Escape Space Return controller; do
  grep -q -- "$word" <<<"$out" || fail "--help does not mention $word"
done
[ -s "$WORK/err" ] && fail "--help wrote on standard error: $(cat "$WORK/err")"
out=$("$KELVO" --version); status=$?
[ $status = 0 ] || fail "--version ended with status $status"
grep -qE '^kelvo [0-9]+\.[0-9]+' <<<"$out" || fail "--version printed: $out"
out=$("$KELVO" --no-such-option 2>"$WORK/err"); status=$?
[ $status = 2 ] || fail "an unknown option ended with status $status"
[ -z "$out" ] || fail "an unknown option printed on standard output: $out"
grep -q -- "--no-such-option" "$WORK/err" || fail "the error does not name the option: $(cat "$WORK/err")"
grep -q "^usage:" "$WORK/err" || fail "no usage on standard error: $(cat "$WORK/err")"
# The manual page names every option the program knows.
for option in $(grep -oE -- '--[a-z-]+' <<<"$("$KELVO" --help)" | sort -u); do
  grep -qF -- "${option//-/\\-}" "$SRC/docs/kelvo.6" || fail "the manual page does not describe $option"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$SRC/docs/kelvo.6" 2>&1)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$SRC/dist/kelvo.desktop" || fail "the desktop entry is not valid"
fi
grep -q '^Icon=kelvo$' "$SRC/dist/kelvo.desktop" && [ -s "$SRC/dist/kelvo.png" ] || fail "the desktop entry has no icon"
echo "desktop e2e: the command line, the manual page and the desktop entry passed"

# --- the desktop ---
X11_BASE_DISPLAY=500 . "$SRC/tests/e2e/x11.sh"

mkdir -p "$WORK/game"
cp "$KELVO" "$WORK/game/kelvo"
cp "$SRC"/assets/* "$WORK/game/"

geometry() { xwininfo -root -tree | grep '"Kelvo"' | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1; }
# Return held as long as a player would: the game must not take it for its
# own Return, which pauses.
alt_enter() { xdotool keydown Alt_L; xdotool keydown Return; sleep 0.4; xdotool keyup Return; xdotool keyup Alt_L; }
shot() { sleep 0.5; import -window root "$SHOTS/$1.png"; }
# Mean brightness (0..1) of a rectangle of the screen: x y w h.
mean() { convert "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" -colorspace Gray -format '%[fx:mean]' info:; }
# Yellow pixels (strong red and green, little blue) in a rectangle.
yellow() { convert "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" -fx 'r>0.8 && g>0.8 && b<0.3' -format '%[fx:mean*w*h]' info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
expect_bright() { above "$(mean "$1" $2 $3 $4 $5)" "$6" || fail "$1: nothing at ($2, $3) ${4}x$5 ($7)"; }
expect_dark() { above "$6" "$(mean "$1" $2 $3 $4 $5)" || fail "$1: ($2, $3) ${4}x$5 is not dark ($7)"; }
# Where a pointer warp to (5, 5) ends: inside the window while the game holds
# the mouse, at (5, 5) once it has given it back.
pointer_after_warp() { xdotool mousemove 5 5; sleep 0.2; xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/'; }
# Yes at the question. Without a window manager the box gets keys only while
# the pointer is over it.
answer_question() {
  dialog=$(wait_window ' [0-9]+x[0-9]+\+') || fail "the question did not appear"
  eval "$(xwininfo -id $dialog | awk '/Absolute upper-left X/ {print "dx=" $4} /Absolute upper-left Y/ {print "dy=" $4}
    /Width/ {print "dw=" $2} /Height/ {print "dh=" $2}')"
  xdotool mousemove $((dx + dw / 2)) $((dy + dh / 2)); sleep 0.2
  xdotool windowfocus $dialog 2>/dev/null; xdotool key Return
}
alive() { kill -0 $GAME 2>/dev/null || fail "the game ended: $(cat "$WORK/stderr")"; }

(cd "$WORK/game" && exec ./kelvo 2>"$WORK/stderr") &
GAME=$!

answer_question

game=$(wait_window ' 1024x768\+0\+0') || fail "the full-screen window did not appear"
# The renderer may make the window again with another visual; take the id
# once it has settled.
sleep 0.5; game=$(wait_window ' 1024x768\+0\+0') || fail "the full-screen window went away"
xdotool windowfocus $game 2>/dev/null
sleep 0.5
xdotool click 3  # right click: play
shot 1-fullscreen
# Full screen shows the picture at 1.6 times: the status bar is at 736..767.
expect_bright 1-fullscreen 0 740 1024 26 0.15 "the status bar across the screen"
expect_bright 1-fullscreen 470 685 80 45 0.1 "the ship"

# --- Alt+Enter: a 640 x 480 window, the game not paused ---
alt_enter
for i in $(seq 30); do [ "$(geometry)" != "1024x768+0+0" ] && break; sleep 0.1; done
g=$(geometry)
[ "${g%%+*}" = "640x480" ] || fail "Alt+Enter left the window at $g, not 640 x 480"
wx=$(cut -d+ -f2 <<<"$g"); wy=$(cut -d+ -f3 <<<"$g")
xdotool windowfocus $game 2>/dev/null
shot 2-windowed
expect_bright 2-windowed $wx $((wy + 462)) 640 16 0.15 "the status bar at the window's bottom, 1:1"
expect_bright 2-windowed $((wx + 296)) $((wy + 428)) 48 30 0.1 "the ship in the window"
[ "$(yellow 2-windowed $((wx + 240)) $((wy + 51)) 160 50)" -lt 20 ] || fail "2-windowed: Alt+Enter paused the game"
read px py <<<"$(pointer_after_warp)"
{ [ "$px" -ge "$wx" ] && [ "$py" -ge "$wy" ]; } || fail "the game does not hold the mouse in front (pointer at $px, $py)"

# --- the window resized: the picture keeps 4:3, centred on black ---
xdotool windowsize $game 800 400; sleep 0.5
shot 3-resized
# 533 x 400 in the middle of 800 x 400: bars of 133 left and right.
expect_dark 3-resized $((wx + 2)) $((wy + 2)) 125 396 0.01 "the left bar"
expect_dark 3-resized $((wx + 673)) $((wy + 2)) 125 396 0.01 "the right bar"
expect_bright 3-resized $((wx + 134)) $((wy + 386)) 532 12 0.15 "the status bar, scaled to 533 x 400"
xdotool windowsize $game 640 480; sleep 0.3

# --- switching away: the mouse is given back, and taken again on return ---
xdotool windowfocus $(xwininfo -root | awk '/Window id:/ {print $4}') 2>/dev/null; sleep 0.6
read px py <<<"$(pointer_after_warp)"
[ "$px $py" = "5 5" ] || fail "the mouse was not given back while away (pointer at $px, $py)"
alive
# Unmapped, as a minimised window is, then shown again.
xdotool windowunmap $game; sleep 0.5; alive
xdotool windowmap $game; sleep 0.3
xdotool windowfocus $game 2>/dev/null; sleep 0.6
read px py <<<"$(pointer_after_warp)"
{ [ "$px" -ge "$wx" ] && [ "$py" -ge "$wy" ]; } || fail "the mouse was not taken again on return (pointer at $px, $py)"
shot 4-back
expect_bright 4-back $wx $((wy + 462)) 640 16 0.15 "the picture is back after the window was away"
alive

# --- Alt+Enter again: full screen ---
alt_enter
for i in $(seq 30); do [ "$(geometry)" = "1024x768+0+0" ] && break; sleep 0.1; done
[ "$(geometry)" = "1024x768+0+0" ] || fail "the second Alt+Enter left the window at $(geometry)"
xdotool windowfocus $game 2>/dev/null
shot 5-fullscreen-again
expect_bright 5-fullscreen-again 0 740 1024 26 0.15 "the status bar across the screen again"
[ "$(yellow 5-fullscreen-again 384 82 256 80)" -lt 20 ] || fail "5-fullscreen-again: the game is paused"

xdotool keydown Escape
for i in $(seq 100); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
xdotool keyup Escape
if kill -0 $GAME 2>/dev/null; then fail "Escape did not end the game"; fi
wait $GAME; status=$?
GAME=
[ $status = 0 ] || fail "Escape ended with status $status: $(cat "$WORK/stderr")"
echo "desktop e2e: Alt+Enter, resizing, focus and the end passed"

# --- --windowed --integer-scale: a 640 x 480 window, whole multiples only ---
(cd "$WORK/game" && exec ./kelvo --windowed --integer-scale 2>"$WORK/stderr") &
GAME=$!
answer_question
game=$(wait_window ' 640x480\+') || fail "--windowed did not open a 640 x 480 window: $(geometry)"
sleep 0.5; game=$(wait_window ' 640x480\+') || fail "the window went away"
xdotool windowfocus $game 2>/dev/null
xdotool windowmove $game 0 0; xdotool windowsize $game 1000 700; sleep 0.3
g=$(geometry); wx=$(cut -d+ -f2 <<<"$g"); wy=$(cut -d+ -f3 <<<"$g")
[ "${g%%+*}" = "1000x700" ] || fail "the window could not be resized: $g"
xdotool click 3
shot 6-integer-scale
# Not 1.46 times but once: 640 x 480 at (180, 110) in the window.
expect_bright 6-integer-scale $((wx + 180)) $((wy + 110 + 462)) 640 16 0.15 "the status bar at 1:1"
expect_dark 6-integer-scale $((wx + 2)) $((wy + 2)) 170 690 0.01 "the left bar"
expect_dark 6-integer-scale $((wx + 180)) $((wy + 595)) 640 100 0.01 "the bar below"
xdotool keydown Escape
for i in $(seq 100); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
xdotool keyup Escape
if kill -0 $GAME 2>/dev/null; then fail "Escape did not end the windowed game"; fi
wait $GAME; status=$?
GAME=
[ $status = 0 ] || fail "Escape ended the windowed game with status $status: $(cat "$WORK/stderr")"
echo "desktop e2e: --windowed --integer-scale passed"
exit 0
