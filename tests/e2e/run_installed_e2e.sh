#!/bin/bash
# The installed game on a desktop under Xvfb, started the way its desktop
# entry's Exec line says: by name on PATH, from the home folder, with no
# XDG_DATA_HOME. The question; Yes gives the start screen and the player's
# table in ~/.local/share/kelvo; Escape ends it. Without a sound device: the
# message box, then the end with status 1 and one line on standard error;
# with --no-sound the game plays instead. A damaged table ends the game with a
# line that names it, and stays as it was.
# Usage: run_installed_e2e.sh BUILD_DIR
set -u
BUILD=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
for tool in Xvfb xdotool xwininfo convert import; do
  command -v $tool >/dev/null || { echo "installed e2e: $tool is missing (make test installs it)"; exit 1; }
done

WORK=$(mktemp -d)
SHOTS=${KELVO_E2E_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS" "$WORK/home"
fail() { echo "installed e2e FAILED: $*"; exit 1; }

DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >"$WORK/log" 2>&1 || fail "cmake --install: $(cat "$WORK/log")"
DESKTOP="$WORK/root/usr/share/applications/kelvo.desktop"
# The main entry's Exec line, its field codes dropped; it holds no quotes.
exec_line=$(awk '/^\[/ { main = ($0 == "[Desktop Entry]") } main && sub(/^Exec=/, "") { print; exit }' "$DESKTOP")
read -ra EXEC <<<"$(sed -E 's/%[fFuUdDnNickvm]//g' <<<"$exec_line")"
[ ${#EXEC[@]} -gt 0 ] || fail "the desktop entry has no Exec line"
GAMEPATH="$WORK/root/usr/bin:$PATH"
[ "$(PATH=$GAMEPATH command -v "${EXEC[0]}")" = "$WORK/root/usr/bin/kelvo" ] ||
  fail "Exec=$exec_line does not start the installed program"
TABLE="$WORK/home/.local/share/kelvo/hscores.dat"

X11_BASE_DISPLAY=1000 . "$SRC/tests/e2e/x11.sh"

# start VAR=VALUE... [-- ARG...]: the Exec line with that environment and
# those arguments added.
start() {
  local vars=() args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift && args=("$@")
  (cd "$WORK/home" && exec env -u XDG_DATA_HOME PATH="$GAMEPATH" HOME="$WORK/home" "${vars[@]}" \
     "${EXEC[@]}" "${args[@]}" 2>"$WORK/stderr") &
  GAME=$!
}
# A box of the game (not its full-screen window) as "id geometry", other
# than $1: the next box may come in the window of the one before.
box() {
  for i in $(seq 100); do
    b=$(xwininfo -root -tree | grep '"Kelvo"' | grep -vE ' 1024x768\+0\+0' |
        grep -oE '^ *0x[0-9a-f]+|[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | paste -d' ' - - | sed 's/^ *//' |
        grep -vxF -- "${1:-none}" | head -1)
    [ -n "$b" ] && { echo "$b"; return 0; }
    sleep 0.1
  done
  return 1
}
# Return on a box. Without a window manager a box gets keys only while the
# pointer is over it.
confirm() {
  eval "$(xwininfo -id ${1%% *} | awk '/Absolute upper-left X/ {print "dx=" $4} /Absolute upper-left Y/ {print "dy=" $4}
    /Width/ {print "dw=" $2} /Height/ {print "dh=" $2}')"
  xdotool mousemove $((dx + dw / 2)) $((dy + dh / 2)); sleep 0.2
  xdotool windowfocus ${1%% *} 2>/dev/null; xdotool key Return
}
question() {
  QUESTION=$(box) || fail "$1: the question did not appear"
  import -window root "$SHOTS/$1-question.png"
  confirm "$QUESTION"
}
mean() { convert "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" -colorspace Gray -format '%[fx:mean]' info:; }
start_screen() {  # the full-screen start screen, its line to begin bright, within 10 s
  game=$(wait_window ' 1024x768\+0\+0') || fail "$1: the full-screen window did not appear: $(cat "$WORK/stderr")"
  xdotool windowfocus $game 2>/dev/null
  for i in $(seq 50); do
    import -window root "$SHOTS/$1.png"
    awk -v m="$(mean "$1" 160 320 704 40)" 'BEGIN { exit !(m > 0.05) }' && return 0
    sleep 0.2
  done
  fail "$1: the start screen did not appear"
}
wait_exit() {  # waits up to 10 s for the game; sets status
  for i in $(seq 100); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
  if kill -0 $GAME 2>/dev/null; then kill -9 $GAME; status=timeout; return; fi
  wait $GAME; status=$?
  GAME=
}
escape() { xdotool keydown Escape; wait_exit; xdotool keyup Escape; }
one_line() {  # standard error is one line that holds $2
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -qF -- "$2" "$WORK/stderr" ||
    fail "$1: standard error is not one line naming $2: $(cat "$WORK/stderr")"
}

# --- as the desktop starts it ---
start SDL_AUDIODRIVER=dummy
question 1-desktop
start_screen 1-desktop-start
cmp -s "$TABLE" "$SRC/assets/hscores.dat" || fail "no table made in ~/.local/share/kelvo"
escape
[ "$status" = 0 ] || fail "Escape ended with status $status: $(cat "$WORK/stderr")"
[ -s "$WORK/stderr" ] && fail "the game wrote on standard error: $(cat "$WORK/stderr")"
echo "installed e2e: started as Exec=$exec_line, the question, the start screen, the table in the home folder"

# --- no sound device: the box, then the end and its line ---
start SDL_AUDIODRIVER=no-such-driver
question 2-no-device
message=$(box "$QUESTION") || fail "no message box without a sound device: $(cat "$WORK/stderr")"
import -window root "$SHOTS/2-no-device-message.png"
confirm "$message"
wait_exit
[ "$status" = 1 ] || fail "no sound device ended with status $status"
one_line "no sound device" "sound device"
echo "installed e2e: without a sound device, the box and then: $(cat "$WORK/stderr")"

# --- --no-sound plays without one ---
start SDL_AUDIODRIVER=no-such-driver -- --no-sound
question 3-no-sound
start_screen 3-no-sound-start
escape
[ "$status" = 0 ] || fail "--no-sound ended with status $status: $(cat "$WORK/stderr")"
[ -s "$WORK/stderr" ] && fail "--no-sound wrote on standard error: $(cat "$WORK/stderr")"
echo "installed e2e: --no-sound plays without a sound device"

# --- a damaged table is named and kept ---
printf 'damaged\r\n' >"$TABLE"
cp "$TABLE" "$WORK/damaged"
start SDL_AUDIODRIVER=dummy
question 4-damaged
wait_exit
[ "$status" = 1 ] || fail "a damaged table ended with status $status"
one_line "a damaged table" "$TABLE"
cmp -s "$TABLE" "$WORK/damaged" || fail "the damaged table was changed"
echo "installed e2e: a damaged table: $(cat "$WORK/stderr")"
exit 0
