#!/usr/bin/env bash
# Builds Ravelkit and runs every test: the formatting and shell-script checks
# (scripts/lint.sh), the logic tests, the window tests, the end-to-end runs of the real
# program, the logic tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Linux packages and their installed program, clang-tidy on the logic and the network
# module, the Windows build under Wine, and short fuzzing runs. Exits non-zero on any failure.
#
# scripts/test.sh --quick: builds the test tree and runs the logic and window tests only,
# for use while working. CI runs the whole command.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

scripts/ensure-packages.sh build test

# The test build talks to services on loopback only, on the port its preset names;
# RAVELKIT_TEST_PORT picks another. The end-to-end runs and the package leg's run each
# start the stand-in in a network of their own (tests/e2e/lib/private_network.sh), so
# the port need not be free on the machine.
port_options=()
if [ -n "${RAVELKIT_TEST_PORT:-}" ]; then
  port_options=(-DRAVELKIT_TEST_PORT="$RAVELKIT_TEST_PORT"
    -DRAVELKIT_SERVICE_WEB_HOST="http://127.0.0.1:$RAVELKIT_TEST_PORT"
    -DRAVELKIT_SERVICE_CONTENT_HOST="http://127.0.0.1:$RAVELKIT_TEST_PORT")
fi
jobs=$(nproc)
export LANG=C.UTF-8
status=0

if ! $quick; then
  scripts/lint.sh || status=1
fi

echo "== build (tests) =="
cmake --preset test "${port_options[@]}" >/dev/null
cmake --build build/test -j "$jobs"
# shellcheck source=tests/e2e/lib/build_folder.sh
source tests/e2e/lib/build_folder.sh
test_port=$(cmake_cache_value build/test RAVELKIT_TEST_PORT)

if $quick; then
  echo "== logic and window tests =="
  ctest --test-dir build/test --output-on-failure -j "$jobs" -L '^(logic|window)$' || status=1
  [ "$status" -eq 0 ] && echo "Logic and window tests passed." || echo "FAILED"
  exit "$status"
fi

echo "== build (logic under sanitizers) =="
cmake --preset sanitizers >/dev/null
cmake --build build/sanitizers -j "$jobs"

echo "== tests =="
ctest --test-dir build/test --output-on-failure -j "$jobs" || status=1
echo "== logic tests under sanitizers =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitizers --output-on-failure -j "$jobs" || status=1

echo "== packages: the .deb, the portable archive, the installed program run by an ordinary user =="
tests/package/run.sh --test-build build/test || status=1

echo "== clang-tidy on the logic and the network module =="
# The files for Windows (*Windows.cpp) are not in this build.
mapfile -t logic_sources < <(find logic network -name '*.cpp' ! -name '*Windows.cpp' | sort)
clang-tidy -p build/test --quiet "${logic_sources[@]}" >build/test/clang-tidy.log 2>&1 || {
  grep -E 'error|warning:' build/test/clang-tidy.log | grep -v 'warnings generated' || cat build/test/clang-tidy.log
  status=1
}

# The Windows leg: the program and the logic tests cross-built with MinGW-w64, run under
# Wine (skipped, saying so, without RAVELKIT_WINDOWS_DEPS; .ci/run sets it).
echo "== Windows build under Wine =="
tests/windows/run.sh --standin build/test/service/skeinpost-standin --port "$test_port" || status=1

echo "== fuzzing =="
scripts/fuzz.sh || status=1

if [ "$status" -ne 0 ]; then
  echo "FAILED"
else
  echo "All tests passed."
fi
exit "$status"
