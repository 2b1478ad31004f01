#!/bin/bash
# The Debian package: `scripts/build-deb.sh` builds kelvo_<version>_<arch>.deb
# for the program's version; it holds the files of layout.txt in Debian's
# layout for games and nothing else; its dependencies are the packages of the
# libraries the program links, plus the fonts it resolves; lintian finds no
# error or warning; the desktop entry and the metainfo validate; and the program
# unpacked from it finds its data from /usr/games. Skipped where dpkg-deb is
# missing.
# Usage: run_package_test.sh BUILD_DIR
set -u
BUILD=$(readlink -f "$1")
SRC=$(dirname "$(readlink -f "$0")")/../..
command -v dpkg-deb >/dev/null || { echo "package test: skipped, dpkg-deb is missing (not a Debian system)"; exit 77; }
E2E_NAME="package test"
. "$SRC/tests/e2e/setup.sh" dpkg-buildpackage dh lintian desktop-file-validate appstreamcli

version=$("$BUILD/kelvo" --version | awk '{print $2}')
arch=$(dpkg --print-architecture)
touch "$WORK/stamp"
JOBS=${JOBS:-4} "$SRC/scripts/build-deb.sh" "$WORK/out" >"$WORK/log" 2>&1 || fail "the build: $(tail -30 "$WORK/log")"
DEB="$WORK/out/kelvo_${version}_$arch.deb"
[ -f "$DEB" ] || fail "no kelvo_${version}_$arch.deb (the changelog's version and the program's differ?): $(ls "$WORK/out")"
written=$(find "$SRC/debian" "$SRC"/obj-* -newer "$WORK/stamp" 2>/dev/null)
[ -z "$written" ] || fail "the package build wrote into the sources: $written"

# --- the layout: layout.txt with Debian's places for games and docs ---
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort >"$WORK/files"
grep -v '^#' "$SRC/tests/install/layout.txt" | sed -E '
  s|^bin/|games/|; s|^share/kelvo/|share/games/kelvo/|; s|^share/man/(.*)$|share/man/\1.gz|
  s|^share/doc/kelvo/README.md$|share/doc/kelvo/README.md.gz|; /^share\/doc\/kelvo\/LICENSE$/d; s|^|usr/|' >"$WORK/expected"
printf '%s\n' usr/share/doc/kelvo/changelog.gz usr/share/doc/kelvo/copyright >>"$WORK/expected"
LC_ALL=C sort -o "$WORK/expected" "$WORK/expected"
diff "$WORK/expected" "$WORK/files" >"$WORK/diff" || fail "the package's files (< missing, > not expected): $(cat "$WORK/diff")"
dpkg-deb -c "$DEB" | awk '$2 != "root/root" {print}' | grep . && fail "files not owned by root"
dpkg-deb -c "$DEB" | grep -E '^-' | grep -vE '^-rw-r--r-- .* \./usr/share/|^-rwxr-xr-x .* \./usr/games/kelvo$' &&
  fail "files with unexpected permissions"
echo "package test: $(basename "$DEB") holds $(wc -l <"$WORK/files") files in Debian's layout"

# --- the dependencies: one package for every library the program links ---
mkdir "$WORK/x"
dpkg-deb -x "$DEB" "$WORK/x"
depends=$(dpkg-deb -f "$DEB" Depends)
names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for lib in $(objdump -p "$WORK/x/usr/games/kelvo" | awk '/NEEDED/ {print $2}'); do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l {print $NF; exit}')
  [ -n "$path" ] || fail "$lib is not installed here"
  pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$pkg" ] || pkg=$(dpkg -S "$path" | head -1 | cut -d: -f1)
  grep -qxF "$pkg" <<<"$names" || fail "Depends lacks $pkg, which holds $lib: $depends"
done
for font in fonts-dejavu-core fonts-liberation2; do
  grep -qxF "$font" <<<"$names" || fail "Depends lacks $font: $depends"
done
echo "package test: Depends: $depends"

# --- the checkers ---
# Errors and warnings alike: the metainfo that lintian validates, the
# homepage and the rest must be clean on Debian 12's lintian and 13's.
lintian --fail-on error,warning "$DEB" >"$WORK/lintian" 2>&1 || fail "lintian: $(cat "$WORK/lintian")"
desktop-file-validate "$WORK/x/usr/share/applications/kelvo.desktop" || fail "the packaged desktop entry"
appstreamcli validate --no-net "$WORK/x/usr/share/metainfo/"*.metainfo.xml >"$WORK/as" 2>&1 ||
  fail "the packaged metainfo: $(cat "$WORK/as")"
grep -q "<release version=\"$version\"" "$WORK/x/usr/share/metainfo/"*.metainfo.xml ||
  fail "the metainfo has no release $version"
echo "package test: lintian, desktop-file-validate and appstreamcli validate passed"

# --- the unpacked program finds its data from /usr/games ---
mkdir "$WORK/home"
out=$(cd "$WORK/home" && env -i PATH=/usr/bin:/bin HOME="$WORK/home" TMPDIR="$WORK" \
      "$WORK/x/usr/games/kelvo" --timedemo "$SRC/tests/fixtures/short.demo" 2>&1) || fail "the packaged program: $out"
grep -q "state=$(cat "$SRC/tests/fixtures/short.state")\$" <<<"$out" || fail "the packaged program replayed to: $out"
cmp -s "$WORK/home/.local/share/kelvo/hscores.dat" "$SRC/assets/hscores.dat" || fail "the packaged program made no table"
echo "package test: passed"
