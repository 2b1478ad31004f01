#!/bin/sh
# The demo fixtures played by the browser build (the game compiled to
# WebAssembly, run headless under Node.js) reach exactly the states they
# reach natively, which tests/fixtures/*.state keep and the native suite
# checks. Prints both timedemo lines.
#   run_web_demos.sh BUILD_WEB_OBJ NATIVE_KELVO
# Exits 77 (skipped) without the browser build.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
tool="$1/kelvo-timedemo.js"
native="$2"
if ! command -v node >/dev/null; then
  echo "web demos skipped: Node.js is not installed"
  exit 77
fi
if [ ! -f "$tool" ]; then
  echo "web demos skipped: no browser build in $1 (make web needs emscripten)"
  exit 77
fi
failed=0
for demo in "$here"/tests/fixtures/*.demo; do
  name=$(basename "$demo" .demo)
  expected=$(tr -d ' \n' < "$here/tests/fixtures/$name.state")
  line=$(node "$tool" "$demo" "$here/assets") || { echo "FAIL $name: the browser build ended with $?: $line"; failed=1; continue; }
  echo "$name wasm:   $line"
  [ -x "$native" ] && echo "$name native: $("$native" --timedemo "$demo")"
  case "$line" in
    *"state=$expected"*) echo "ok   $name: state $expected in the browser build" ;;
    *) echo "FAIL $name: expected state $expected"; failed=1 ;;
  esac
done
[ $failed -eq 0 ] && echo "web demos passed"
exit $failed
