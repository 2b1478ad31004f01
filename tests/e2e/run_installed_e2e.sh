#!/bin/bash
# shellcheck disable=SC2317  # the checks are functions that screen and wait_for are handed by name
# The installed game on a desktop under Xvfb, started the way its desktop
# entry's Exec line says: by name on PATH, from the home folder, with no
# XDG_DATA_HOME. The question; Yes gives the start screen and the player's
# table in ~/.local/share/kelvo; Escape ends it. Without a sound device (ALSA
# without a configuration, whose library writes its own lines): the message
# box, then the end with status 1 and our one line on standard error; the
# entry's "Play without sound" action plays instead. A damaged table ends the
# game with a line that names it, and stays as it was.
# Usage: run_installed_e2e.sh BUILD_DIR
set -u
BUILD=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
E2E_NAME="installed e2e"
. "$SRC/tests/e2e/setup.sh" Xvfb xdotool xwininfo convert import setsid
mkdir -p "$WORK/home"

DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >"$WORK/log" 2>&1 || fail "cmake --install: $(cat "$WORK/log")"
DESKTOP="$WORK/root/usr/share/applications/kelvo.desktop"
# The Exec line of a group of the entry, its field codes dropped; it holds no
# quotes.
exec_of() {
  awk -v group="[$1]" '/^\[/ { in_group = ($0 == group) } in_group && sub(/^Exec=/, "") { print; exit }' "$DESKTOP" |
    sed -E 's/%[fFuUdDnNickvm]//g'
}
exec_line=$(exec_of "Desktop Entry")
read -ra EXEC <<<"$exec_line"
[ ${#EXEC[@]} -gt 0 ] || fail "the desktop entry has no Exec line"
silent_line=$(exec_of "Desktop Action no-sound")
read -ra SILENT <<<"$silent_line"
[ ${#SILENT[@]} -gt 0 ] || fail "the desktop entry has no action to play without sound"
GAMEPATH="$WORK/root/usr/bin:$PATH"
[ "$(PATH=$GAMEPATH command -v "${EXEC[0]}")" = "$WORK/root/usr/bin/kelvo" ] ||
  fail "Exec=$exec_line does not start the installed program"
TABLE="$WORK/home/.local/share/kelvo/hscores.dat"

. "$SRC/tests/e2e/x11.sh"

# desktop VAR=VALUE...: the Exec line, with that environment added; silently
# the same with the action's Exec line.
launch() {
  start_game "$WORK/home" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME PATH="$GAMEPATH" HOME="$WORK/home" "$@"
}
desktop() { launch "$@" "${EXEC[@]}"; }
silently() { launch "$@" "${SILENT[@]}"; }
# The game's boxes as "id geometry". A box that follows another may come in
# the window of the one before, so a box is told from the last by both.
boxes() {
  xwininfo -root -tree | grep '"Kelvo"' | grep -vE ' 1024x768\+0\+0' |
    grep -oE '^ *0x[0-9a-f]+|[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | paste -d' ' - - | sed 's/^ *//'
}
new_box() { BOX=$(boxes | grep -vxF -- "$1" | head -1); [ -n "$BOX" ] && viewable "${BOX%% *}"; }
confirm() { answer_box "${1%% *}"; }  # ID [GEOMETRY], as boxes lists them
# The line to begin on the full-screen start screen (the picture at 1.6 times).
start_screen() { AT="the line Right Click to Begin the game" bright_at "$1" 160 320 704 40 0.05 "the start screen"; }
escape() { xdotool keydown Escape; wait_exit; xdotool keyup Escape; }
one_line() {  # standard error is one line that holds $2
  { [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -qF -- "$2" "$WORK/stderr"; } ||
    fail "$1: standard error is not one line naming $2: $(cat "$WORK/stderr")"
}

# --- as the desktop starts it ---
desktop
answer_question
wait_window ' 1024x768\+0\+0' "the full-screen window" >/dev/null || fail "the full-screen window did not appear"
screen 1-desktop-start start_screen
cmp -s "$TABLE" "$SRC/assets/hscores.dat" || fail "no table made in ~/.local/share/kelvo"
escape
[ "$status" = 0 ] || fail "Escape ended with status $status"
[ -s "$WORK/stderr" ] && fail "the game wrote on standard error"
echo "installed e2e: started as Exec=$exec_line: the question, the start screen, the table in the home folder"

# question_then_box NAME WHAT: Yes at the question, then Return on the one box
# that follows, which says WHAT.
question_then_box() {
  wait_for "the question" new_box none
  local question=$BOX
  import -window root "$SHOTS/$1-question.png"
  confirm "$question"
  wait_for "the box that says $2" new_box "$question"
  import -window root "$SHOTS/$1-box.png"
  confirm "$BOX"
}

# --- no sound device: one box, then the end and our one line ---
: >"$WORK/empty.conf"
NO_DEVICE=(SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$WORK/empty.conf")
desktop "${NO_DEVICE[@]}"
question_then_box 2-no-device "there is no sound device"
wait_exit
[ "$status" = 1 ] || fail "no sound device ended with status $status (a second box?)"
one_line "no sound device" "--no-sound"
echo "installed e2e: without a sound device, the box and then: $(cat "$WORK/stderr")"

# --- the entry's "Play without sound" plays without one ---
silently "${NO_DEVICE[@]}"
answer_question
wait_window ' 1024x768\+0\+0' "the full-screen window" >/dev/null || fail "$silent_line: no full-screen window"
screen 3-no-sound-start start_screen
escape
[ "$status" = 0 ] || fail "$silent_line ended with status $status"
[ -s "$WORK/stderr" ] && fail "$silent_line wrote on standard error: $(cat "$WORK/stderr")"
echo "installed e2e: Exec=$silent_line plays without a sound device"

# --- a damaged table is named, in a box as well (standard error is a file
# here, as from a desktop's menu), and kept ---
printf 'damaged\r\n' >"$TABLE"
cp "$TABLE" "$WORK/damaged"
desktop
question_then_box 4-damaged "the table is damaged"
wait_exit
[ "$status" = 1 ] || fail "a damaged table ended with status $status"
one_line "a damaged table" "$TABLE"
cmp -s "$TABLE" "$WORK/damaged" || fail "the damaged table was changed"
echo "installed e2e: a damaged table: $(cat "$WORK/stderr")"
exit 0
