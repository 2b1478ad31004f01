# shellcheck shell=bash
# Shared by the scripts that drive the real program under Xvfb; sourced,
# after WORK is set and fail() is defined. Starts a private X server and gives
# the helpers that start the game, wait for what a step expects, find the
# game's windows, press keys and read screenshots.
#
# Nothing here waits a fixed time for the program: every wait polls for what
# it expects until E2E_DEADLINE seconds (20) have passed, then fails saying what
# never came. A slow or busy machine only makes the run longer.

E2E_DEADLINE=${E2E_DEADLINE:-20}

now_ms() { date +%s%3N; }

# wait_for WHAT COMMAND...: runs COMMAND until it succeeds; fails with WHAT
# once the deadline has passed.
wait_for() {
  local what=$1; shift
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 ))
  until "$@"; do
    [ "$(now_ms)" -lt $deadline ] || fail "$what never came (waited ${E2E_DEADLINE} s)"
    sleep 0.05
  done
}

XVFB='' GAME='' XEV=''
cleanup() {
  # The game runs in a process group of its own, with the process that shows
  # its message boxes; both go, and nothing else.
  if [ -n "$GAME" ]; then
    kill -TERM -- "-$GAME" 2>/dev/null
    for _ in $(seq 20); do kill -0 -- "-$GAME" 2>/dev/null || break; sleep 0.05; done
    kill -KILL -- "-$GAME" 2>/dev/null
  fi
  kill ${XEV:+"$XEV"} "$XVFB" 2>/dev/null; wait ${XEV:+"$XEV"} "$XVFB" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
x_ready() {
  kill -0 $XVFB 2>/dev/null ||
    fail "no display: Xvfb (the xvfb package) ended as it started: $(tail -5 "$WORK/xvfb.log" | tr '\n' ' ')"
  [ -s "$WORK/display" ] && xwininfo -display ":$(head -1 "$WORK/display")" -root >/dev/null 2>&1
}
# start_x: a new X server, for DISPLAY; again after a test killed the last.
# The server picks a free display itself and writes its number when it is
# ready for clients, so the game can never land on another X server.
start_x() {
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB=$!
  wait_for "the X server" x_ready
  DISPLAY=":$(head -1 "$WORK/display")"
  export DISPLAY
}
start_x
export SDL_AUDIODRIVER=dummy

# watch_windows: from now on, every window made or destroyed on the server,
# line by line as it happens, in $WORK/xev.log for windows_made (the script
# that calls it needs xev and xprop); it listens once a property set on the
# root window shows in its log.
xev_ready() { xprop -root -f KELVO_E2E_LISTENING 8s -set KELVO_E2E_LISTENING 1; grep -q KELVO_E2E_LISTENING "$WORK/xev.log"; }
watch_windows() {
  stdbuf -oL xev -root -event substructure -event property >"$WORK/xev.log" 2>&1 &
  XEV=$!
  wait_for "the watch on the X server's windows (xev)" xev_ready
}

# start_game FOLDER ARGUMENTS...: the game, started in FOLDER with its
# standard error in $WORK/stderr, as the leader of a process group of its own.
start_game() {
  local folder=$1; shift
  (cd "$folder" && exec setsid "$@" 2>"$WORK/stderr") &
  GAME=$!
}
# wait_exit: waits for the game to end; sets status ("timeout" when it did not).
game_gone() { ! kill -0 "$GAME" 2>/dev/null; }
# shellcheck disable=SC2034  # status is the caller's
wait_exit() {
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 ))
  until game_gone; do
    if [ "$(now_ms)" -ge $deadline ]; then status=timeout; return; fi
    sleep 0.05
  done
  wait "$GAME"; status=$?
  kill -KILL -- "-$GAME" 2>/dev/null  # a message box left behind
  GAME=
}
alive() { kill -0 "$GAME" 2>/dev/null || fail "the game ended: $(cat "$WORK/stderr")"; }

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
window() {  # id of the first viewable top-level window named Kelvo whose geometry matches $1
  local id
  for id in $(xwininfo -root -tree | grep '"Kelvo"' | grep -E "$1" | awk '{print $1}'); do
    viewable "$id" && { echo "$id"; return; }
  done
}
# wait_window PATTERN WHAT: prints the id of a window that is there and
# stays: the same viewable window on the polls of a quarter of a second, so
# that a window on its way out is never taken for the one that remains.
wait_window() {
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 )) id seen='' since=0
  while :; do
    id=$(window "$1")
    if [ -z "$id" ] || [ "$id" != "$seen" ]; then
      seen=$id; since=$(now_ms)
    elif [ $(( $(now_ms) - since )) -ge 250 ]; then
      break
    fi
    [ "$(now_ms)" -lt $deadline ] || { echo "$2 never came to stay (waited ${E2E_DEADLINE} s)" >&2; return 1; }
    sleep 0.05
  done
  echo "$id"
}
# windows_made WxH: how many top-level windows of that size were made since
# watch_windows ($WORK/xev.log keeps the root's structure events).
windows_made() {
  awk -v size="width ${1%x*}, height ${1#*x}" 'BEGIN { RS = ""; n = 0 } /^CreateNotify/ && index($0, size) { n++ }
    END { print n }' "$WORK/xev.log"
}

# A key held for a few frames (or $2 seconds): a press and release between two
# keyboard snapshots is never seen, and the menus repeat a held key after 0.1 s.
press() { xdotool keydown "$1"; sleep "${2:-0.07}"; xdotool keyup "$1"; }

# screen NAME CHECK: takes screenshots into $SHOTS/NAME.png until the function
# CHECK succeeds; CHECK sets WHY to what it missed, which the failure names.
screen() {
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 ))
  WHY="nothing checked"
  while :; do
    import -window root "$SHOTS/$1.png" 2>/dev/null && "$2" "$1" && return 0
    [ "$(now_ms)" -lt $deadline ] || fail "$1: $WHY (waited ${E2E_DEADLINE} s for the picture)"
    sleep 0.05
  done
}

# measure IMAGEMAGICK_ARGUMENTS...: the one number ImageMagick prints for a
# -format of a picture. ImageMagick 7's command is magick: its convert, kept
# for 6's scripts, prints stray words before the number where -fx is used.
if command -v magick >/dev/null; then MAGICK=magick; else MAGICK=convert; fi
measure() {
  local out
  out=$($MAGICK "$@" 2>&1)
  # Called inside $(...), where fail would end only the subshell: the
  # message goes to standard error, and the check that asked misses.
  [[ $out =~ ^[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?$ ]] ||
    { echo "$E2E_NAME: $MAGICK $*: printed '$out', not a number" >&2; return 1; }
  echo "$out"
}

# Mean brightness (0..1) and number of yellow pixels (strong red and green,
# blue below $6, 0.3 unless given) of a rectangle of a screenshot, in screen
# pixels: x y w h.
region_mean() {
  measure "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" -colorspace Gray -format '%[fx:mean]' info:
}
# region_count NAME x y w h FX: how many pixels of the rectangle pass FX.
region_count() {
  measure "$SHOTS/$1.png" -crop "${4}x${5}+${2}+${3}" -fx "$6" -format '%[fx:mean*w*h]' info:
}
region_yellow() { region_count "$1" "$2" "$3" "$4" "$5" "r>0.8 && g>0.8 && b<${6:-0.3}"; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# Checks for screen(), in screen pixels: NAME x y w h LIMIT WHAT; each sets WHY
# when it misses, naming the rectangle as AT does when the caller sets it.
at() { echo "${AT:-($2, $3) ${4}x$5}"; }
bright_at() { above "$(region_mean "$1" "$2" "$3" "$4" "$5")" "$6" || { WHY="nothing at $(at "$@") ($7)"; return 1; }; }
dark_at() { above "$6" "$(region_mean "$1" "$2" "$3" "$4" "$5")" || { WHY="$(at "$@") is not dark ($7)"; return 1; }; }
yellow_at() { above "$(region_yellow "$1" "$2" "$3" "$4" "$5" "${8:-}")" "$6" || { WHY="no yellow at $(at "$@") ($7)"; return 1; }; }
no_yellow_at() { above "$6" "$(region_yellow "$1" "$2" "$3" "$4" "$5")" || { WHY="yellow at $(at "$@") ($7)"; return 1; }; }

# The same checks in the game's 640 x 480 coordinates, on the full-screen
# 1024 x 768 screen, which shows the picture at 1.6 times.
scaled() { echo "$1 $(( $2 * 16 / 10 )) $(( $3 * 16 / 10 )) $(( $4 * 16 / 10 )) $(( $5 * 16 / 10 ))"; }
in_game() {  # CHECK NAME x y w h ARGS...: CHECK on the scaled rectangle, named in game coordinates
  local check=$1 name=$2 AT="($3, $4) ${5}x$6"
  # shellcheck disable=SC2046  # scaled prints the name and four numbers, an argument each
  $check $(scaled "$name" "$3" "$4" "$5" "$6") "${@:7}"
}
bright() { in_game bright_at "$@"; }
dark() { in_game dark_at "$@"; }
yellow() { in_game yellow_at "$@"; }
no_yellow() { in_game no_yellow_at "$@"; }
# The start screen's line, and the game's pointer drawn at the top-left
# corner (the game holds the mouse).
start_line() { bright "$1" 100 200 440 25 0.05 "the line Right Click to Begin the game"; }
pointer_home() { bright "$1" 0 0 23 42 0.05 "the pointer at the top-left corner"; }

# box_at ID: sets bx, by, bw, bh to the box's place and size (empty when the
# box is gone).
box_at() {
  bx='' by='' bw='' bh=''
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "bx=" $4} /Absolute upper-left Y/ {print "by=" $4}
    /Width/ {print "bw=" $2} /Height/ {print "bh=" $2}')"
}
# answer_box ID: Return on a box. Without a window manager it gets keys only
# while the pointer is over it.
answer_box() {
  box_at "$1"
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2))
  xdotool windowfocus "$1" 2>/dev/null; xdotool key Return
}
# wait_question: sets dialog to the question's box once it is on the screen.
wait_question() {
  dialog=$(wait_window ' [0-9]+x[0-9]+\+' "the question") || fail "the question did not appear"
  wait_for "the question box on the screen" viewable "$dialog"
}
# Yes at the question: Return once the box is on the screen, then waits for
# the box to go.
answer_question() {
  wait_question
  import -window root "$SHOTS/0-question.png"
  box_at "$dialog"
  [ "${bw}x$bh" != "1024x768" ] || fail "the question box is full screen"
  answer_box "$dialog"
  # shellcheck disable=SC2016  # eval expands it at every poll
  wait_for "the question going away after Return" eval '! viewable $dialog'
}

# pointer_to_corner CHECK: moves the game's pointer to the top-left corner of
# the picture, where CHECK sees it drawn. Motion that arrives before the game
# holds the mouse is not the game's, so the move is repeated until it is seen.
pointer_to_corner() {
  local deadline=$(( $(now_ms) + E2E_DEADLINE * 1000 ))
  until xdotool mousemove_relative -- -1000 -1000; import -window root "$SHOTS/pointer.png" 2>/dev/null &&
        "$1" pointer; do
    [ "$(now_ms)" -lt $deadline ] || fail "the pointer never reached the top-left corner: $WHY"
    sleep 0.05
  done
}
