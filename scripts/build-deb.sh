#!/bin/sh
# Builds the Debian package, kelvo_<version>_<arch>.deb, in OUT (build-deb
# unless given) with the standard tools (dpkg-buildpackage and debhelper,
# which work the dependencies out with dpkg-shlibdeps). It builds in a copy
# of the sources, so nothing of a package build lands in the source tree.
# Usage: build-deb.sh [OUT]
set -eu
SRC=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$SRC/build-deb}"
OUT=$(cd "${1:-$SRC/build-deb}" && pwd)
for tool in dpkg-buildpackage dh; do
  command -v $tool >/dev/null || { echo "build-deb: $tool is missing (make deb installs it)" >&2; exit 1; }
done

rm -rf "$OUT/src"
mkdir "$OUT/src"
# Everything but version control, build folders (the output among them when
# it lies in the sources) and the link to the build's compile database.
(cd "$SRC" && tar --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./compile_commands.json \
                  --exclude="./${OUT#"$SRC"/}" -cf - .) | tar -xf - -C "$OUT/src"
(cd "$OUT/src" && dpkg-buildpackage --build=binary --no-sign --jobs="${JOBS:-auto}")
rm -rf "$OUT/src"
version=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
echo "build-deb: $OUT/kelvo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
