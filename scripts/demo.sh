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
# shellcheck source=tests/e2e/lib/build_folder.sh
source tests/e2e/lib/build_folder.sh
use_build_programs "$build"

echo "== stand-in service =="
# shellcheck source=tests/e2e/lib/session.sh
source tests/e2e/lib/session.sh
session_start demo
start_standin "$root/$build/standin-accounts.txt"

echo "The stand-in service listens on $SERVICE_HOST (its requests are logged in $SESSION_DIR/standin.log"
echo "while the wizard runs)."
echo "  home page:        $SERVICE_HOST/"
echo "  sample page:      $SERVICE_HOST/sample.html"
echo "  publish content:  $SERVICE_HOST/standin/publish"
echo "Its accounts are kept in $build/standin-accounts.txt; delete that file to start afresh."

echo "== wizard =="
"$WIZARD_BINARY"
