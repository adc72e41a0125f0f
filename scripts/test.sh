#!/usr/bin/env bash
# Builds Ravelkit and runs every test: the logic tests, the window tests, the
# end-to-end runs of the real program, the logic tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the Linux packages and their installed program,
# clang-tidy on the logic, the Windows build under Wine, and short fuzzing runs.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh build test

# The test build talks to services on loopback only: the tests start them on this port.
test_port=${RAVELKIT_TEST_PORT:-47631}
jobs=$(nproc)

echo "== build (tests) =="
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELKIT_WERROR=ON \
  -DRAVELKIT_SERVICE_WEB_HOST="http://127.0.0.1:${test_port}" \
  -DRAVELKIT_SERVICE_CONTENT_HOST="http://127.0.0.1:${test_port}" \
  -DRAVELKIT_TEST_PORT="${test_port}" >/dev/null
cmake --build build/test -j "$jobs"

echo "== build (logic under sanitizers) =="
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRAVELKIT_WERROR=ON -DRAVELKIT_LOGIC_ONLY=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/asan -j "$jobs"

export LANG=C.UTF-8
status=0
echo "== tests =="
ctest --test-dir build/test --output-on-failure -j "$jobs" || status=1
echo "== logic tests under sanitizers =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" || status=1

echo "== packages: the .deb, the portable archive, the installed program run by an ordinary user =="
RAVELKIT_TEST_PORT="$test_port" "$root/tests/package/run.sh" --test-build build/test || status=1

echo "== clang-tidy on the logic =="
clang-tidy -p build/test --quiet logic/*.cpp >build/test/clang-tidy.log 2>&1 || {
  grep -E 'error|warning:' build/test/clang-tidy.log | grep -v 'warnings generated' || cat build/test/clang-tidy.log
  status=1
}

# The Windows leg: the program and the logic tests cross-built with MinGW-w64, run under
# Wine (skipped, saying so, without RAVELKIT_WINDOWS_DEPS; .ci/run sets it).
echo "== Windows build under Wine =="
tests/windows/run.sh --standin build/test/service/skeinpost-standin --port "$test_port" || status=1

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing =="
  scripts/fuzz.sh || status=1
fi

if [ "$status" -ne 0 ]; then
  echo "FAILED"
else
  echo "All tests passed."
fi
exit "$status"
