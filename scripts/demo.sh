#!/usr/bin/env bash
# Builds the wizard against a local stand-in of the Skeinpost service, starts the
# stand-in, runs the wizard, and stops the stand-in when the wizard ends.
# RAVELKIT_DEMO_PORT picks the loopback port (default 47630).
set -euo pipefail
cd "$(dirname "$0")/.."

port=${RAVELKIT_DEMO_PORT:-47630}
service="http://127.0.0.1:${port}"
build=build/demo

scripts/ensure-packages.sh build demo

echo "== build =="
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELKIT_BUILD_TESTS=OFF \
  -DRAVELKIT_SERVICE_WEB_HOST="$service" -DRAVELKIT_SERVICE_CONTENT_HOST="$service" >/dev/null
cmake --build "$build" --target ravelkit skeinpost-standin

echo "== stand-in service =="
"$build/service/skeinpost-standin" --port "$port" --accounts "$build/standin-accounts.txt" \
  >"$build/standin.out" 2>"$build/standin.log" &
standin=$!
trap 'kill "$standin" 2>/dev/null && wait "$standin" 2>/dev/null; true' EXIT

# It prints "listening on ..." once it accepts connections; give it five seconds.
for _ in $(seq 50); do
  grep -q '^listening on' "$build/standin.out" && break
  if ! kill -0 "$standin" 2>/dev/null; then
    echo "The stand-in service did not start:" >&2
    cat "$build/standin.log" >&2
    exit 1
  fi
  sleep 0.1
done
grep -q '^listening on' "$build/standin.out" || { echo "The stand-in service did not answer in time." >&2; exit 1; }

echo "The stand-in service listens on $service (its requests are logged in $build/standin.log)."
echo "  home page:        $service/"
echo "  sample page:      $service/sample.html"
echo "  publish content:  $service/standin/publish"
echo "Its accounts are kept in $build/standin-accounts.txt; delete that file to start afresh."

echo "== wizard =="
"$build/window/ravelkit"
