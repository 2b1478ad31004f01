#!/bin/bash
# Each wing's code includes only its own headers and those of the wings its
# library links, as cmake/Wings.cmake, CMakeLists.txt and cmake/Web.cmake
# state them, so that what the build allows and what the code does stay one.
# Usage: layers_test.sh path/to/repository
set -u
cd "$1" || exit 1
fail() { echo "layers FAILED: $*"; exit 1; }

declare -A folder_of=([kelvo_base]=base [kelvo_system]=system [kelvo_media]=media [kelvo_platform]=platform
  [kelvo_demo]=platform/demo [kelvo_headless]=platform/headless [kelvo_sdl]=platform/sdl [kelvo_web]=platform/web
  [kelvo_engine]=engine [kelvo_sound]=sound [kelvo_game]=game)
declare -A uses=()
while read -r wing rest; do
  uses[$wing]="${uses[$wing]:-} $rest"
done < <(grep -h '^ *kelvo_wing(kelvo_' cmake/Wings.cmake CMakeLists.txt cmake/Web.cmake |
         sed -E 's/^ *kelvo_wing\(([a-z_]+)[^)]*USES ([^)]*)\).*/\1 \2/; t; s/^ *kelvo_wing\(([a-z_]+).*/\1/')
[ "${#uses[@]}" -ge "${#folder_of[@]}" ] || fail "found ${#uses[@]} wings in the build files, expected ${#folder_of[@]}"

# The folders a wing may include from: its own and those of every wing it
# links, directly or through another.
allowed() {
  local -A seen=()
  local todo=("$1") w
  while [ "${#todo[@]}" -gt 0 ]; do
    w=${todo[0]}; todo=("${todo[@]:1}")
    [ -n "${seen[$w]:-}" ] && continue
    seen[$w]=1
    for u in ${uses[$w]:-}; do todo+=("$u"); done
  done
  for w in "${!seen[@]}"; do [ -n "${folder_of[$w]:-}" ] && echo "${folder_of[$w]}"; done
}

# The wing folder an included path lies in: the longest one that holds it.
wing_folder() {
  local best="" f
  for f in "${folder_of[@]}"; do
    case "$1" in "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;; esac
  done
  echo "$best"
}

bad=""
for wing in "${!folder_of[@]}"; do
  dir=${folder_of[$wing]}
  mapfile -t ok < <(allowed "$wing")
  # Only the folder's own files: the back ends below platform/ are wings of their own.
  depth=1; [ "$wing" = kelvo_game ] && depth=9
  while IFS=: read -r file line included; do
    target=$(wing_folder "$included")
    [ -z "$target" ] && continue
    found=""
    for o in "${ok[@]}"; do [ "$o" = "$target" ] && found=1; done
    [ -z "$found" ] && bad+="$file:$line includes $included, but ${wing} links no wing of $target/"$'\n'
  done < <(find "$dir" -maxdepth "$depth" \( -name '*.cpp' -o -name '*.h' \) \
             -exec grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null {} + |
           sed -E 's/^([^:]*):([0-9]*):.*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2:\3/')
done
[ -z "$bad" ] || fail $'\n'"$bad"
# The check itself must see a wrong include where there is one: media links
# no back end.
mapfile -t media_ok < <(allowed kelvo_media)
printf '%s\n' "${media_ok[@]}" | grep -qx 'platform/sdl' && fail "media/ would be allowed to include the SDL back end"
echo "layers: every wing includes only the wings its library links"
