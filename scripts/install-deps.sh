#!/bin/sh
# Installs the Debian packages the build, the tests and the game need, when
# they are missing; with sudo when not root. Further packages can be named
# as arguments (the fuzzer needs clang and its runtime). Then the one
# clang-format of make format and make check-format, from npm.
set -e
PACKAGES="cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev fontconfig
fonts-dejavu-core fonts-liberation2 libstb-dev googletest libgtest-dev xvfb xdotool x11-utils imagemagick util-linux debhelper dpkg-dev lintian desktop-file-utils appstream
emscripten chromium chromium-sandbox shellcheck $*"
# Debian's npm, unless an npm is there already (Node.js from elsewhere brings its own).
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    # sudo without a password, or one that can ask for it at this terminal.
    SUDO="sudo"
  else
    echo "install-deps: these Debian packages are missing:$missing" >&2
    echo "install-deps: they cannot be installed from here (not root, and no sudo that works without a terminal)." >&2
    echo "install-deps: run this as root, then try again:" >&2
    echo "  apt-get update && apt-get install -y$missing" >&2
    exit 1
  fi
  # Another apt run (an update in the background, a second build) holds the
  # lock for a while; wait for it instead of failing.
  APT="apt-get -o DPkg::Lock::Timeout=600"
  echo "Installing:$missing"
  # shellcheck disable=SC2086  # SUDO may be empty, APT and missing are word lists
  $SUDO $APT update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO $APT install -y -qq $missing
fi

# Debian 12 and 13 ship different clang-formats, which format differently:
# the project's is the static x86-64 build of clang-format 15.0.0 in the npm
# package clang-format@1.8.0, the same on every Debian. npm ci checks every
# package against the integrity hashes of scripts/clang-format/package-lock.json
# and runs none of their scripts; scripts/format.sh checks the binary's sha256
# before each use. It lives in build-tools/, outside the sources' folders.
SRC=$(cd "$(dirname "$0")/.." && pwd)
TOOLS="$SRC/build-tools/clang-format"
LOCK="$SRC/scripts/clang-format/package-lock.json"
cmp -s "$LOCK" "$TOOLS/installed.lock" && exit 0
if [ "$(uname -m)" != x86_64 ]; then
  echo "install-deps: the project's clang-format is built for x86-64 only: make format and make check-format need one" >&2
  exit 0
fi
echo "Installing clang-format 15.0.0 from npm into $TOOLS"
rm -rf "$TOOLS"
mkdir -p "$TOOLS"
cp "$SRC/scripts/clang-format/package.json" "$LOCK" "$TOOLS/"
(cd "$TOOLS" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
  { echo "install-deps: npm could not install clang-format from $LOCK" >&2; exit 1; }
cp "$LOCK" "$TOOLS/installed.lock"
