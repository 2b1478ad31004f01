#!/bin/bash
# The install rule and the installed game. `cmake --install` into a staging
# folder lays out exactly the files of layout.txt. The installed program, run
# headless (a timedemo) from an empty folder with a fresh home and no XDG_*
# variables, finds its data (the demo replays to its recorded state), makes
# the player's table from the shipped one in ~/.local/share/kelvo and writes
# nothing anywhere else; with XDG_DATA_HOME set it uses that folder; a table
# already there is never replaced; the prefix can move.
# Usage: run_install_test.sh BUILD_DIR
set -u
BUILD=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
DEMO="$SRC/tests/fixtures/short.demo"
STATE=$(cat "$SRC/tests/fixtures/short.state")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "install test FAILED: $*"; exit 1; }

# --- the layout ---
DESTDIR="$WORK/root" cmake --install "$BUILD" --prefix /usr >"$WORK/log" 2>&1 || fail "cmake --install: $(cat "$WORK/log")"
PREFIX="$WORK/root/usr"
beside=$(find "$WORK/root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$beside" ] || fail "the install wrote beside the prefix: $beside"
(cd "$PREFIX" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort >"$WORK/files"
grep -v '^#' "$SRC/tests/install/layout.txt" >"$WORK/expected"
diff "$WORK/expected" "$WORK/files" >"$WORK/diff" ||
  fail "the installed files differ from tests/install/layout.txt (< missing, > not listed): $(cat "$WORK/diff")"
[ "$(stat -c %a "$PREFIX/bin/kelvo")" = 755 ] || fail "bin/kelvo is not executable for all"
others=$(cd "$PREFIX" && find . -type f ! -path ./bin/kelvo ! -perm 644)
[ -z "$others" ] || fail "data files that are not rw-r--r--: $others"
for f in "$SRC"/assets/*; do
  cmp -s "$f" "$PREFIX/share/kelvo/$(basename "$f")" || fail "share/kelvo/$(basename "$f") is not the one in assets/"
done

# The installed program with nothing but the given variables, from an empty
# folder, as a player would start it; the sanitizers' settings pass through.
KELVO="$PREFIX/bin/kelvo"
mkdir -p "$WORK/cwd" "$WORK/tmp"
run() {
  (cd "$WORK/cwd" && env -i PATH=/usr/bin:/bin TMPDIR="$WORK/tmp" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@") \
    >"$WORK/out" 2>"$WORK/err"
  status=$?
}
timedemo() {  # timedemo KELVO VAR=VALUE...: replays the fixture to its state
  local kelvo=$1; shift
  run "$@" "$kelvo" --timedemo "$DEMO"
  [ $status = 0 ] || fail "the timedemo ended with status $status: $(cat "$WORK/err")"
  grep -q "state=$STATE\$" "$WORK/out" || fail "the timedemo did not replay to $STATE: $(cat "$WORK/out" "$WORK/err")"
  [ -s "$WORK/err" ] && fail "the timedemo wrote on standard error: $(cat "$WORK/err")"
  return 0
}
# Every entry below a folder with its kind, size, mode and time of change,
# so that any write shows; fontconfig's own cache is the library's business.
snapshot() { (cd "$1" && find . ! -path './.cache/fontconfig*' -printf '%p %y %s %m %T@\n' | LC_ALL=C sort); }
nothing_else() {  # the program left the install, its working folder and TMPDIR as they were
  [ "$(snapshot "$WORK/root")" = "$installed" ] || fail "the program changed the installed files"
  [ -z "$(find "$WORK/cwd" "$WORK/tmp" -mindepth 1)" ] ||
    fail "the program left files behind: $(find "$WORK/cwd" "$WORK/tmp" -mindepth 1)"
}
installed=$(snapshot "$WORK/root")

# --- help and version write nothing ---
mkdir "$WORK/home0"
run HOME="$WORK/home0" "$KELVO" --version
{ [ $status = 0 ] && grep -q '^kelvo ' "$WORK/out"; } || fail "--version: $(cat "$WORK/out" "$WORK/err")"
[ -z "$(ls -A "$WORK/home0")" ] || fail "--version wrote into the home folder: $(ls -AR "$WORK/home0")"

# --- the first start makes the table in ~/.local/share/kelvo ---
mkdir "$WORK/home"
timedemo "$KELVO" HOME="$WORK/home"
table="$WORK/home/.local/share/kelvo/hscores.dat"
[ -f "$table" ] || fail "no table in the home folder: $(cd "$WORK/home" && find .)"
cmp -s "$table" "$SRC/assets/hscores.dat" || fail "the new table is not the shipped one"
[ "$(snapshot "$WORK/home" | awk '{print $1}' | tr '\n' ' ')" = ". ./.local ./.local/share ./.local/share/kelvo ./.local/share/kelvo/hscores.dat " ] ||
  fail "the home folder holds more than the table: $(cd "$WORK/home" && find .)"
nothing_else
echo "install test: the first start made $table from the shipped table"

# --- a table already there is the player's and stays as it is ---
printf '777,"MINE"\r\n' >"$table"
before=$(snapshot "$WORK/home")
timedemo "$KELVO" HOME="$WORK/home"
[ "$(snapshot "$WORK/home")" = "$before" ] || fail "the player's table was touched"
[ "$(cat "$table")" = "$(printf '777,"MINE"\r\n')" ] || fail "the player's table was replaced"
nothing_else

# --- XDG_DATA_HOME names the folder ---
mkdir "$WORK/home2"
timedemo "$KELVO" HOME="$WORK/home2" XDG_DATA_HOME="$WORK/xdg"
cmp -s "$WORK/xdg/kelvo/hscores.dat" "$SRC/assets/hscores.dat" || fail "no table in \$XDG_DATA_HOME/kelvo"
[ -z "$(find "$WORK/home2" -mindepth 1 -maxdepth 1 ! -name .cache)" ] || fail "with XDG_DATA_HOME set the home folder was written: $(ls -AR "$WORK/home2")"
nothing_else
echo "install test: with XDG_DATA_HOME the table is $WORK/xdg/kelvo/hscores.dat"

# --- a table that cannot be made is a failure that names the folder ---
touch "$WORK/not-a-folder"
run HOME="$WORK/not-a-folder" "$KELVO" --timedemo "$DEMO"
[ $status = 1 ] || fail "an impossible home ended with status $status"
{ [ "$(wc -l <"$WORK/err")" = 1 ] && grep -q "folder $WORK/not-a-folder" "$WORK/err"; } ||
  fail "the failure does not name the folder in one line: $(cat "$WORK/err")"
nothing_else

# --- the prefix moves ---
mkdir "$WORK/moved" && mv "$PREFIX" "$WORK/moved/game"
mkdir "$WORK/home3"
timedemo "$WORK/moved/game/bin/kelvo" HOME="$WORK/home3"
[ -f "$WORK/home3/.local/share/kelvo/hscores.dat" ] || fail "the moved game made no table"
echo "install test: passed"
