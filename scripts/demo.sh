#!/usr/bin/env bash
# Builds the wizard against a local stand-in of the Skeinpost service, starts the
# stand-in, runs the wizard, and stops the stand-in when the wizard ends.
# The stand-in listens on the port of the preset `demo` (47630); RAVELKIT_DEMO_PORT
# picks another.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/demo

scripts/ensure-packages.sh build demo

echo "== build =="
port_options=()
if [ -n "${RAVELKIT_DEMO_PORT:-}" ]; then
  port_options=(-DRAVELKIT_SERVICE_WEB_HOST="http://127.0.0.1:$RAVELKIT_DEMO_PORT"
    -DRAVELKIT_SERVICE_CONTENT_HOST="http://127.0.0.1:$RAVELKIT_DEMO_PORT")
fi
cmake --preset demo "${port_options[@]}" >/dev/null
cmake --build "$build" --target ravelkit skeinpost-standin
service=$(sed -n 's/^RAVELKIT_SERVICE_WEB_HOST:[A-Z]*=//p' "$build/CMakeCache.txt")

echo "== stand-in service =="
WIZARD_BINARY="$root/$build/window/ravelkit"
STANDIN_BINARY="$root/$build/service/skeinpost-standin"
SERVICE_PORT=${service##*:}
# shellcheck source=tests/e2e/lib/session.sh
source tests/e2e/lib/session.sh
session_start demo
start_standin "$root/$build/standin-accounts.txt"

echo "The stand-in service listens on $service (its requests are logged in $SESSION_DIR/standin.log"
echo "while the wizard runs)."
echo "  home page:        $service/"
echo "  sample page:      $service/sample.html"
echo "  publish content:  $service/standin/publish"
echo "Its accounts are kept in $build/standin-accounts.txt; delete that file to start afresh."

echo "== wizard =="
"$WIZARD_BINARY"
