# shellcheck shell=bash
# Sourced first by the scripts that run the real program, after E2E_NAME is
# set to the name their messages begin with; the arguments are the tools the
# script needs. Makes WORK (removed at the end by x11.sh's cleanup) and SHOTS
# (KELVO_E2E_SHOTS when given, so the screenshots stay), and fail(), which
# says what failed with what the game wrote on standard error (or on the
# terminal a script gave it, $WORK/terminal).
# The Debian package of each tool, for the message when one is missing.
package_of() {
  case $1 in
    Xvfb) echo xvfb ;;
    xwininfo | xev | xprop) echo x11-utils ;;
    import | convert) echo imagemagick ;;
    setsid | script) echo util-linux ;;
    dpkg-buildpackage) echo dpkg-dev ;;
    dh) echo debhelper ;;
    desktop-file-validate) echo desktop-file-utils ;;
    appstreamcli) echo appstream ;;
    *) echo "$1" ;;
  esac
}
for tool in "$@"; do
  command -v "$tool" >/dev/null ||
    { echo "$E2E_NAME: $tool is missing: apt-get install $(package_of "$tool") (make test installs it)"; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT  # until x11.sh sets its own cleanup
# The game keeps its settings (window or full screen, the scaling, the
# sound) there: each run starts from none, and the player's stay untouched.
export XDG_CONFIG_HOME="$WORK/config"
SHOTS=${KELVO_E2E_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
fail() {
  echo "$E2E_NAME FAILED: $*"
  [ -s "$WORK/stderr" ] && echo "the game said: $(cat "$WORK/stderr")"
  [ -s "$WORK/terminal" ] && echo "its terminal showed: $(tr -d '\r' <"$WORK/terminal")"
  [ -n "${KELVO_E2E_SHOTS:-}" ] && echo "the screenshots are in $SHOTS"
  exit 1
}
# install_copy: a copy of the program ($KELVO) and the shipped assets in
# $WORK/game, so that a test can take a file away or leave a table behind.
install_copy() {
  rm -rf "$WORK/game"; mkdir -p "$WORK/game"
  cp "$KELVO" "$WORK/game/kelvo"
  cp "$SRC"/assets/* "$WORK/game/"
}
