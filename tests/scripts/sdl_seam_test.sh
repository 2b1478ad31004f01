#!/bin/bash
# Only platform/sdl/ may include the headers of SDL2, SDL2_ttf, SDL2_mixer
# and fontconfig: nothing above the platform layer can lean on SDL by
# accident, and the other back ends build without it. Tests and benchmarks
# of the SDL back end may use SDL themselves.
# Usage: sdl_seam_test.sh path/to/repository
set -u
cd "$1" || exit 1
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.a-z]|fontconfig/)'
found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" base system media platform engine sound game app tools |
        grep -v '^platform/sdl/')
if [ -n "$found" ]; then
  echo "SDL headers outside platform/sdl/:"
  echo "$found"
  exit 1
fi
# The check itself must see an include where there is one.
grep -rqE --include='*.cpp' "$pattern" platform/sdl || { echo "the pattern finds no SDL include even in platform/sdl/"; exit 1; }
echo "SDL seam: only platform/sdl/ includes SDL headers"
