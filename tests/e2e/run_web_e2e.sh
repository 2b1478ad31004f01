#!/bin/sh
# The page in headless Chromium (web_e2e.js); skipped (77) without Node.js.
#   run_web_e2e.sh BUILD_WEB SHOTS
command -v node >/dev/null || { echo "web e2e skipped: Node.js is not installed"; exit 77; }
exec node "$(dirname "$0")/web_e2e.js" "$@"
