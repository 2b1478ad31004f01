#!/bin/sh
# The runs of the scores in the page, in headless Chromium, checked by the
# native program (web_runs_e2e.js); skipped (77) without Node.js.
#   run_web_runs_e2e.sh BUILD_WEB SHOTS NATIVE_KELVO
command -v node >/dev/null || { echo "web runs e2e skipped: Node.js is not installed"; exit 77; }
exec node "$(dirname "$0")/web_runs_e2e.js" "$@"
