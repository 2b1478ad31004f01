#!/bin/sh
# make format and make check-format: every C++ source (each *.cpp and *.h that
# git tracks or would add) through the project's one clang-format, the one
# scripts/install-deps.sh installs. --check rewrites nothing: it names each
# file that differs, shows the difference and fails.
# Usage: format.sh [--check]
set -eu
cd "$(dirname "$0")/.."
CLANG_FORMAT=build-tools/clang-format/node_modules/clang-format/bin/linux_x64/clang-format
# That binary as clang-format@1.8.0 ships it; npm ci checked the package when
# it installed it, this checks that it is still that file.
SHA256=050c600256e225eabe9608d28f492fe8673c6e7f5deac59c6da973223c764d6c
[ -x "$CLANG_FORMAT" ] || { echo "format: $CLANG_FORMAT is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
echo "$SHA256  $CLANG_FORMAT" | sha256sum -c --status ||
  { echo "format: $CLANG_FORMAT is not the pinned clang-format: remove build-tools/ and run scripts/install-deps.sh" >&2; exit 1; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "format: $(pwd) is not a git checkout, whose files it formats" >&2; exit 1; }
sources() { git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'; }

if [ "${1:-}" != --check ]; then
  sources | xargs -0 "$CLANG_FORMAT" -i --style=file
  exit 0
fi
# The files that differ, many at once.
# shellcheck disable=SC2016  # the loop's variables are its own shell's
differ=$(sources | xargs -0 -n 16 -P "$(nproc)" sh -c '
  for f; do "$0" --style=file "$f" | cmp -s "$f" - || echo "$f"; done' "$CLANG_FORMAT" | LC_ALL=C sort)
version=$("$CLANG_FORMAT" --version | sed -E 's/.*version ([0-9.]+).*/\1/')
if [ -z "$differ" ]; then
  echo "check-format: $(sources | tr -cd '\0' | wc -c) files as clang-format $version formats them"
  exit 0
fi
echo "$differ" | while IFS= read -r f; do
  "$CLANG_FORMAT" --style=file "$f" | diff -u --label "$f" --label "$f (clang-format)" "$f" - || true
done
echo "check-format: these files differ from clang-format $version's formatting (make format rewrites them):"
echo "$differ" | sed 's/^/  /'
exit 1
