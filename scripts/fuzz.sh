#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each one, starting from its corpus in
# fuzz/corpus/<target>/, for FUZZ_SECONDS seconds (default 20). The corpus is
# copied to a scratch folder first, so the inputs the run finds do not grow the
# repository. Exits non-zero when a target crashes, hangs, leaks or breaks one of
# its checks; the input that did it is kept in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [target...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh build test

seconds=${FUZZ_SECONDS:-20}
build=build/fuzz
all_targets=(settings_fuzz extract_between_fuzz percent_encode_fuzz http_answer_fuzz)
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=("${all_targets[@]}")
fi

echo "== build (fuzz targets, clang) =="
# Everything in this build, the logic library included, carries the fuzzer's coverage
# and the sanitizers; the targets add libFuzzer's main when they link.
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# The settings target writes a file per input: tmpfs keeps that cheap where there is one.
# One folder for the whole run, removed at the end also when a target crashed in it.
scratch_parent=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch_tmp=$(mktemp -d "$scratch_parent/ravelkit-fuzz.XXXXXX")
trap 'rm -rf "$scratch_tmp"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

status=0
for target in "${targets[@]}"; do
  corpus="$root/$build/corpus/$target"
  findings="$root/$build/findings/$target"
  log="$root/$build/logs/$target.log"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  cp -R "fuzz/corpus/$target/." "$corpus/"

  set +e
  TMPDIR=$scratch_tmp "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  set -e

  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  coverage=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -n 1)
  inputs=$(find "$corpus" -type f | wc -l)
  if [ "$rc" -eq 0 ]; then
    echo "$target: ok, ${runs:-?} runs in ${seconds} s, coverage ${coverage:-?}, corpus ${inputs} inputs"
  else
    status=1
    finding=$(find "$findings" -type f | head -n 1)
    echo "$target: FAILED (exit $rc), log in $log; run again: $build/fuzz/$target ${finding:-$findings}"
    grep -m 1 -E 'property broken|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" || true
  fi
done
exit "$status"
