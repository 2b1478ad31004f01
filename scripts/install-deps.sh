#!/bin/sh
# Installs the Debian packages the build, the tests and the game need, when
# they are missing; with sudo when not root. Further packages can be named
# as arguments (the fuzzer needs clang and its runtime).
set -e
PACKAGES="cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev fontconfig
fonts-dejavu-core fonts-liberation2 googletest libgtest-dev xvfb xdotool x11-utils imagemagick $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
