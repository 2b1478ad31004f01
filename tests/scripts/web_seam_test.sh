#!/bin/bash
# The browser build leaves out by its source list what a browser cannot have:
# process control, signals and prctl. Every file of the web list (and of the
# browser's own back end) is free of their headers; the files that use them
# are on the desktop-only list, which the pattern must find, and the two
# lists together are the desktop's.
# Usage: web_seam_test.sh path/to/repository
set -u
cd "$1" || exit 1
fail() { echo "web seam FAILED: $*"; exit 1; }
list() { cmake -DKELVO_PRINT="$1" -P cmake/Sources.cmake | grep . | sed "s|^$(pwd)/||" | LC_ALL=C sort; }
{ web=$(list web) && desktop=$(list desktop) && only=$(list desktop-only); } || fail "cmake/Sources.cmake printed no list"
{ [ -n "$web" ] && [ -n "$only" ]; } || fail "an empty list: web ($web), desktop-only ($only)"
grep -q '^system/Process\.cpp$' <<<"$only" || fail "system/Process.cpp is not on the desktop-only list"
[ "$(LC_ALL=C sort <<<"$web"$'\n'"$only")" = "$desktop" ] || fail "the web and desktop-only lists together are not the desktop's"

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sys/prctl\.h|signal\.h|csignal|sys/wait\.h|spawn\.h)>'
# The lists hold one file a line, none with a space in its name.
# shellcheck disable=SC2086,SC2046
found=$(grep -nE "$pattern" $web $(find platform/web app/web -name '*.cpp' -o -name '*.h'))
[ -z "$found" ] || fail "the browser build includes process control:"$'\n'"$found"
# The check itself must see such an include where there is one.
# shellcheck disable=SC2086
grep -qE "$pattern" $only || fail "the pattern finds no process-control include even on the desktop-only list"
echo "web seam: the browser build's $(wc -l <<<"$web") files leave out the $(wc -l <<<"$only") desktop-only ones"
