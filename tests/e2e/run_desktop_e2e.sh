#!/bin/bash
# shellcheck disable=SC2317  # the checks are functions that screen and wait_for are handed by name
# The real program on a desktop under Xvfb: the command line (--help,
# --version, an unknown option), the manual page and the desktop entry, then a
# game that starts in full screen and is switched to a window and back with
# Alt+Enter during play (a window never holds the pointer), resized, switched
# away from and unmapped, and ended with Escape; a window's start screen whose
# pointer follows the system pointer and stops at the edge it leaves by; the
# settings Alt+Enter leaves for the next start. Every step is checked on the
# window's geometry and on screenshots.
# Usage: run_desktop_e2e.sh path/to/kelvo
set -u
KELVO=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
E2E_NAME="desktop e2e"
. "$SRC/tests/e2e/setup.sh" Xvfb xdotool xwininfo xev xprop convert import setsid

# --- the command line, no display needed ---
out=$("$KELVO" --help 2>"$WORK/err"); status=$?
[ $status = 0 ] || fail "--help ended with status $status"
for word in --windowed --fullscreen --sharp --integer-scale --smooth --version Alt+Enter Escape Space Return \
  controller kelvo.conf; do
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
while read -r option; do
  grep -qF -- "${option//-/\\-}" "$SRC/docs/kelvo.6" || fail "the manual page does not describe $option"
done < <(grep -oE -- '--[a-z-]+' <<<"$("$KELVO" --help)" | sort -u)
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$SRC/docs/kelvo.6" 2>&1)
  [ -z "$warnings" ] || fail "the manual page: $warnings"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$SRC/dist/kelvo.desktop" || fail "the desktop entry is not valid"
fi
{ grep -q '^Icon=kelvo$' "$SRC/dist/kelvo.desktop" && [ -s "$SRC/dist/icons/hicolor/48x48/apps/kelvo.png" ]; } || fail "the desktop entry has no icon"
echo "desktop e2e: the command line, the manual page and the desktop entry passed"

# --- the desktop ---
. "$SRC/tests/e2e/x11.sh"
watch_windows

install_copy

geometry() { xwininfo -root -tree | grep '"Kelvo"' | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -1; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
# made_once WxH BEFORE PATTERN WHAT: one window from the start, made with what
# the renderer needs: none made again under it, to flash on the screen and go.
# BEFORE is windows_made WxH before the game started; $game is the window shown.
made_once() {
  local made=$(( $(windows_made "$1") - $2 ))
  [ "$made" = 1 ] || fail "the game made its $4 $made times"
  [ "$(window "$3")" = "$game" ] || fail "the $4 is not the one first shown"
}
# wx, wy: where the window is now. The window manager (or SDL) may still move
# a new window after it appears, so the checks read it again every time.
here() { local g; g=$(geometry); wx=$(cut -d+ -f2 <<<"$g"); wy=$(cut -d+ -f3 <<<"$g"); }
size_is() { local g; g=$(geometry); [ "${g%%+*}" = "$1" ]; }
# Return held as long as a player would: the game must not take it for its
# own Return, which pauses.
alt_enter() { xdotool keydown Alt_L; xdotool keydown Return; sleep 0.4; xdotool keyup Return; xdotool keyup Alt_L; }
# Where a pointer warp to (5, 5), or to X Y, ends: inside the window while the
# game holds the mouse, there while it leaves it free. Full screen holds it on
# every screen; a window on none.
pointer_after_warp() { xdotool mousemove "${1:-5}" "${2:-5}"; xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/'; }
pointer_held() { here; local px py; read -r px py <<<"$(pointer_after_warp)"; [ "$px" -ge "$wx" ] && [ "$py" -ge "$wy" ]; }
pointer_free() { [ "$(pointer_after_warp)" = "5 5" ]; }
# The same for the window of 1000 x 700 at (0, 0), which covers (5, 5).
pointer_free_at_origin() { [ "$(pointer_after_warp 1020 760)" = "1020 760" ]; }
unmapped() { xwininfo -id "$game" 2>/dev/null | grep -q IsUnMapped; }

# Full screen shows the picture at 1.6 times: the start line at 160..864 x
# 320..360, the status bar at 736..767.
fullscreen_start() { bright_at "$1" 160 320 704 40 0.05 "the line Right Click to Begin the game"; }
fullscreen_pointer() { bright_at "$1" 0 0 37 67 0.05 "the pointer at the top-left corner"; }
fullscreen_play() {
  bright_at "$1" 0 740 1024 26 0.15 "the status bar across the screen" && bright_at "$1" 470 685 80 45 0.1 "the ship"
}
windowed_play() {
  here
  bright_at "$1" "$wx" $((wy + 462)) 640 16 0.15 "the status bar at the window's bottom, 1:1" &&
  bright_at "$1" $((wx + 296)) $((wy + 428)) 48 30 0.1 "the ship in the window" &&
  no_yellow_at "$1" $((wx + 240)) $((wy + 51)) 160 50 20 "Alt+Enter paused the game"
}
# 533 x 400 in the middle of 800 x 400: bars of 133 left and right.
resized() {
  here
  dark_at "$1" $((wx + 2)) $((wy + 2)) 125 396 0.01 "the left bar" &&
  dark_at "$1" $((wx + 673)) $((wy + 2)) 125 396 0.01 "the right bar" &&
  bright_at "$1" $((wx + 134)) $((wy + 386)) 532 12 0.15 "the status bar, scaled to 533 x 400"
}
back() { here; bright_at "$1" "$wx" $((wy + 462)) 640 16 0.15 "the picture is back after the window was away"; }
fullscreen_again() {
  bright_at "$1" 0 740 1024 26 0.15 "the status bar across the screen again" &&
  no_yellow_at "$1" 384 82 256 80 20 "the game is paused"
}
# The window at 1000 x 700 shows the picture once, not 1.46 times: 640 x 480
# at (180, 110) in the window.
integer_start() { bright_at "$1" $((wx + 180 + 100)) $((wy + 110 + 200)) 440 25 0.05 "the start line at 1:1"; }
integer_pointer() { bright_at "$1" $((wx + 180)) $((wy + 110)) 23 42 0.05 "the pointer at the picture's corner"; }
# The game's pointer under the system pointer at (300, 250) of the picture:
# its picture from (296, 246); and where the system pointer left the window
# to the right at y 290, the tip at the picture's last column.
integer_follows() {
  bright_at "$1" $((wx + 180 + 296)) $((wy + 110 + 246)) 23 42 0.05 "the game's pointer under the system's" &&
  dark_at "$1" $((wx + 180)) $((wy + 110)) 23 42 0.02 "the game's pointer still at the corner"
}
integer_edge() {
  bright_at "$1" $((wx + 180 + 636)) $((wy + 110 + 288)) 4 30 0.05 "the game's pointer at the right edge" &&
  dark_at "$1" $((wx + 180 + 296)) $((wy + 110 + 246)) 23 42 0.02 "the game's pointer left behind inside"
}
integer_play() {
  bright_at "$1" $((wx + 180)) $((wy + 110 + 462)) 640 16 0.15 "the status bar at 1:1" &&
  dark_at "$1" $((wx + 2)) $((wy + 2)) 170 690 0.01 "the left bar" &&
  dark_at "$1" $((wx + 180)) $((wy + 595)) 640 100 0.01 "the bar below"
}
escape_ends() {
  xdotool keydown Escape; wait_exit; xdotool keyup Escape
  [ "$status" != timeout ] || fail "Escape did not end $1"
  [ "$status" = 0 ] || fail "Escape ended $1 with status $status"
}

start_game "$WORK/game" ./kelvo
answer_question
game=$(wait_window ' 1024x768\+0\+0' "the full-screen window") || fail "the full-screen window did not appear"
screen 1-start fullscreen_start
made_once 1024x768 0 ' 1024x768\+0\+0' "full-screen window"
pointer_to_corner fullscreen_pointer
xdotool click 3  # right click: play
screen 1-fullscreen fullscreen_play

# --- Alt+Enter: a 640 x 480 window, the game not paused ---
alt_enter
wait_for "a 640 x 480 window after Alt+Enter" size_is 640x480
xdotool windowfocus "$game" 2>/dev/null
screen 2-windowed windowed_play
# Play does not read the mouse: the window gives the pointer back.
wait_for "the pointer given back during play in a window" pointer_free

# --- the window resized: the picture keeps 4:3, centred on black ---
xdotool windowsize "$game" 800 400
wait_for "the window at 800 x 400" size_is 800x400
screen 3-resized resized
xdotool windowsize "$game" 640 480
wait_for "the window at 640 x 480 again" size_is 640x480

# --- switching away and back during play: the pointer stays free ---
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2>/dev/null
wait_for "the mouse free while away" pointer_free
alive
# Unmapped, as a minimised window is, then shown again.
xdotool windowunmap "$game"
wait_for "the window unmapped" unmapped
alive
xdotool windowmap "$game"
wait_for "the window shown again" viewable "$game"
xdotool windowfocus "$game" 2>/dev/null
screen 4-back back
pointer_free || fail "the mouse was taken on return to play in a window"
alive

# --- Alt+Enter again: full screen ---
alt_enter
wait_for "full screen after the second Alt+Enter" geometry_is 1024x768+0+0
xdotool windowfocus "$game" 2>/dev/null
screen 5-fullscreen-again fullscreen_again
escape_ends "the game"
echo "desktop e2e: Alt+Enter, resizing, focus and the end passed"

# --- --windowed --integer-scale: a 640 x 480 window, whole multiples only ---
before=$(windows_made 640x480)
start_game "$WORK/game" ./kelvo --windowed --integer-scale
answer_question
game=$(wait_window ' 640x480\+' "a 640 x 480 window") || fail "--windowed did not open a 640 x 480 window: $(geometry)"
windowed_start() { here; bright_at "$1" $((wx + 100)) $((wy + 200)) 440 25 0.05 "the start line in the window"; }
screen 6-windowed-start windowed_start
made_once 640x480 "$before" ' 640x480\+' "640 x 480 window"
xdotool windowfocus "$game" 2>/dev/null
xdotool windowmove "$game" 0 0; xdotool windowsize "$game" 1000 700
wait_for "the window at 1000 x 700" geometry_is 1000x700+0+0
wx=0; wy=0
screen 6-integer-start integer_start
pointer_to_corner integer_pointer
# A window never holds the pointer; the game's follows it over the window and
# waits at the edge where it left.
wait_for "the start screen in a window leaving the mouse free" pointer_free_at_origin
xdotool mousemove $((wx + 180 + 300)) $((wy + 110 + 250))
screen 6-integer-follows integer_follows
xdotool mousemove $((wx + 1100)) $((wy + 110 + 290))
screen 6-integer-edge integer_edge
xdotool mousemove $((wx + 500)) $((wy + 300))
xdotool click 3
screen 6-integer-scale integer_play
wait_for "the pointer given back when play began in a window" pointer_free_at_origin
escape_ends "the windowed game"
echo "desktop e2e: --windowed --integer-scale passed"

# --- the settings: the first game's Alt+Enter left a window for the next ---
conf="$XDG_CONFIG_HOME/kelvo/kelvo.conf"
grep -qx 'fullscreen = yes' "$conf" || fail "the last Alt+Enter (full screen) is not kept: $(cat "$conf" 2>&1)"
sed -i 's/^fullscreen = yes$/fullscreen = no/' "$conf"
start_game "$WORK/game" ./kelvo
answer_question
game=$(wait_window ' 640x480\+' "a window, as the settings say") || fail "the settings' window did not open: $(geometry)"
escape_ends "the game started in the settings' window"
printf 'fullscreen = sometimes\n' >"$conf"
start_game "$WORK/game" ./kelvo
answer_question
game=$(wait_window ' 1024x768\+0\+0' "full screen after damaged settings") || fail "damaged settings: $(geometry)"
escape_ends "the game with damaged settings"
grep -q "settings file $conf is damaged" "$WORK/stderr" || fail "the damaged settings were not named: $(cat "$WORK/stderr")"
[ -f "$conf.damaged" ] || fail "the damaged settings were not set aside"
echo "desktop e2e: the settings are kept, a damaged file is named and set aside"
exit 0
