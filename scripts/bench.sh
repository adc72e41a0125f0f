#!/usr/bin/env bash
# Measures Ravelkit against the floors its own toolkit sets and prints one table: the
# start-up to the first painted frame and its peak memory against an empty Qt window
# (on Xvfb), and the two sign-up requests against a plain-socket client on a loopback
# server. Each figure is a ratio measured side by side in the same run, the two sides
# taken by turns; the table quotes the median, the least and the greatest ratio over
# the rounds.
# Builds in Release in build/bench. RAVELKIT_BENCH_ROUNDS sets the rounds (default 15,
# at least 10). Exits non-zero only when something could not be measured.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh build test bench

rounds=${RAVELKIT_BENCH_ROUNDS:-15}
if ! [[ "$rounds" =~ ^[0-9]+$ ]] || [ "$rounds" -lt 10 ]; then
  echo "RAVELKIT_BENCH_ROUNDS must be a whole number of at least 10" >&2
  exit 2
fi

echo "== build (Release) =="
# -O2: the optimisation Debian builds Qt and libcurl with; GCC 12 at -O3 also raises false
# -Wrestrict warnings inside std::string, which -Werror turns into errors.
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DRAVELKIT_WERROR=ON -DRAVELKIT_BUILD_TESTS=ON -DRAVELKIT_BUILD_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target account_creation_benchmark empty_window ravelkit_first_frame \
  startup_launcher

bin=build/bench/bench
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
mkdir -m 700 "$work/runtime"
display=$(head -n1 "$work/display")
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
# The wizard's start-up is measured as on a first run: no settings file beside it.
rm -f "$bin/ravelkit.ini"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== start-up, $rounds rounds =="
"$bin/startup_launcher" --rounds "$rounds" "$bin/empty_window" "$bin/ravelkit_first_frame" >>"$work/results"
echo "== account creation, $rounds rounds =="
"$bin/account_creation_benchmark" --rounds "$rounds" >>"$work/results"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu_model=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo
echo "Ravelkit benchmarks, $(date)"
echo "Machine: $(nproc) CPUs, ${cpu_model:-unknown CPU}, $memory memory; load average $load_before before, $load_after after"
echo "Each ratio is ours / floor, $rounds rounds per figure, the two sides by turns; the goal holds for the median."
echo
echo "| figure | floor | median | min | max | goal | result | medians behind the ratio |"
echo "|---|---|---|---|---|---|---|---|"
awk -F'\t' '$1 == "RESULT" { printf "| %s | %s | %sx | %sx | %sx | at most %sx | %s | %s |\n", $2, $3, $4, $5, $6, $7, $8, $9 }' \
  "$work/results"
missed=$(awk -F'\t' '$1 == "RESULT" && $8 != "met"' "$work/results" | wc -l)
total=$(awk -F'\t' '$1 == "RESULT"' "$work/results" | wc -l)
echo
echo "$((total - missed)) of $total goals met."
