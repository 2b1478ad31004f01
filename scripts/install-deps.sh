#!/bin/sh
# Installs the Debian packages the build, the tests and the game need, when
# they are missing; with sudo when not root. Further packages can be named
# as arguments (the fuzzer needs clang and its runtime).
set -e
PACKAGES="cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev fontconfig
fonts-dejavu-core fonts-liberation2 libstb-dev googletest libgtest-dev xvfb xdotool x11-utils imagemagick util-linux debhelper dpkg-dev lintian desktop-file-utils appstream
emscripten chromium chromium-sandbox $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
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
$SUDO $APT update -qq
DEBIAN_FRONTEND=noninteractive $SUDO $APT install -y -qq $missing
