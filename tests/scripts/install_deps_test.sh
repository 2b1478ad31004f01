#!/bin/bash
# scripts/install-deps.sh run by a user who is not root and has no usable
# sudo (none at all, or one that wants a password with no terminal): one
# message that names the missing packages and the command to run as root, and
# a non-zero status; never an attempt that fails half-way.
# Usage: install_deps_test.sh path/to/scripts/install-deps.sh
set -u
WORK=$(mktemp -d); chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "install-deps test FAILED: $*"; exit 1; }

# As root, the checks run as nobody; otherwise as the user running them.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi
}
# The sources may lie where nobody cannot go (root's home is drwx------): the
# script runs from a copy in the work folder.
SCRIPT="$WORK/install-deps.sh"
{ cp "$1" "$SCRIPT" && chmod 644 "$SCRIPT"; } || fail "cannot copy $1"
as_user test -r "$SCRIPT" ||
  fail "$(as_user id -un) cannot read $SCRIPT: the temporary folder ${TMPDIR:-/tmp} must be open to other users"
# Command folders with only what the script needs, and the sudo of the case.
mkdir -p "$WORK/nosudo" "$WORK/password"
for tool in sh id dpkg-query grep; do
  ln -s "$(command -v $tool)" "$WORK/nosudo/$tool"; ln -s "$(command -v $tool)" "$WORK/password/$tool"
done
cat >"$WORK/password/sudo" <<'SUDO'
#!/bin/sh
# Wants a password, and there is no terminal to ask it at.
echo "sudo: a terminal is required to read the password" >&2; exit 1
SUDO
cat >"$WORK/password/apt-get" <<'APT'
#!/bin/sh
echo "apt-get was run" >&2; exit 100
APT
cp "$WORK/password/apt-get" "$WORK/nosudo/apt-get"
chmod 755 "$WORK"/*/*

for case in nosudo password; do
  out=$(as_user env PATH="$WORK/$case" sh "$SCRIPT" kelvo-no-such-package </dev/null 2>&1); status=$?
  [ $status -ne 0 ] || fail "$case: ended with status 0"
  grep -q "kelvo-no-such-package" <<<"$out" || fail "$case: the message does not name the package: $out"
  grep -q "apt-get install -y.* kelvo-no-such-package" <<<"$out" || fail "$case: no command to run as root: $out"
  grep -q "run this as root" <<<"$out" || fail "$case: does not say to run it as root: $out"
  grep -qE "sudo:|apt-get was run|not found" <<<"$out" && fail "$case: tried anyway: $out"
done
echo "install-deps test: without a usable sudo it says what to run as root"
