#!/usr/bin/env bash
# Builds the wizard against a local stand-in of the Skeinpost service, starts the
# stand-in, runs the wizard, and stops the stand-in when the wizard ends.
# The stand-in listens on the port of the preset `demo` (47630); RAVELKIT_DEMO_PORT
# picks another. Both keep their accounts from one demonstration to the next: the
# stand-in in build/demo/standin-accounts.txt, the wizard in its own settings file
# beside the program, build/demo/window/ravelkit.ini.
# Usage: scripts/demo.sh [--afresh]
#   --afresh  deletes both files first, so that step 3 signs up anew
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/demo

afresh=0
case "${1:-}" in
  "") ;;
  --afresh) afresh=1 ;;
  *)
    echo "usage: scripts/demo.sh [--afresh]" >&2
    exit 2
    ;;
esac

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
standin_accounts="$build/standin-accounts.txt"
wizard_settings="$build/window/ravelkit.ini"
if [ "$afresh" = 1 ]; then
  rm -f "$standin_accounts" "$wizard_settings"
fi

echo "== stand-in service =="
# shellcheck source=tests/e2e/lib/session.sh
source tests/e2e/lib/session.sh
session_start demo
start_standin "$root/$standin_accounts"

echo "The stand-in service listens on $SERVICE_HOST (its requests are logged in $SESSION_DIR/standin.log"
echo "while the wizard runs)."
echo "  home page:        $SERVICE_HOST/"
echo "  sample page:      $SERVICE_HOST/sample.html"
echo "  publish content:  $SERVICE_HOST/standin/publish"
echo "Its accounts are kept in $standin_accounts and the wizard's in $wizard_settings;"
echo "scripts/demo.sh --afresh deletes both to start afresh."

echo "== wizard =="
"$WIZARD_BINARY"
