#!/bin/sh
# make lint: shellcheck over every shell script of the repository (each *.sh
# and each file whose first line starts sh or bash, that git tracks or would
# add), at shellcheck's default severity: a style note fails as a warning does.
# A finding that is meant is kept with a disable directive that says why.
set -eu
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null || { echo "lint: shellcheck is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "lint: $(pwd) is not a git checkout, whose scripts it checks" >&2; exit 1; }
scripts=$(git ls-files -z --cached --others --exclude-standard | xargs -0 awk '
  FNR == 1 { if (FILENAME ~ /\.sh$/ || /^#!(\/usr)?\/bin\/(env )?(ba|da)?sh( |$)/) print FILENAME; nextfile }' |
  LC_ALL=C sort)
[ -n "$scripts" ] || { echo "lint: no shell script found" >&2; exit 1; }
# One name a line; none of them has a space.
# shellcheck disable=SC2086
shellcheck $scripts
echo "lint: $(echo "$scripts" | wc -l) scripts clean under shellcheck $(shellcheck --version | sed -n 's/^version: //p')"
