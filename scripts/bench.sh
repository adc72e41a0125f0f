#!/usr/bin/env bash
# Measures what users feel and prints one table: the time from start to the first
# painted frame, its CPU time, the peak memory and the shared libraries mapped at that
# frame, warm and cold (the programs' files evicted from the page cache before each
# round), for the wizard and for Qt's own classwizard and licensewizard examples side by
# side, started by turns by hyperfine on a display of their own (Xvfb); the instructions
# to the first frame (valgrind's callgrind: the whole process, and from main on); the CPU
# time of the first sign-up of a run, the network module's loading included; and the
# CPU time of one sign-up (Google Benchmark).
#
# The examples are built from examples/widgets/dialogs of Debian's qt6-base source
# package, of the version installed, fetched with apt-get through a source list of the
# script's own (the machine's apt configuration stays as it is) and unpacked under
# build/qt-examples. Builds with the preset `bench` in build/bench.
# RAVELKIT_BENCH_ROUNDS sets the rounds (default 15, at least 5);
# RAVELKIT_BENCH_INSTRUCTIONS=0 leaves out callgrind (a minute or two).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh build test bench

rounds=${RAVELKIT_BENCH_ROUNDS:-15}
if ! [[ "$rounds" =~ ^[0-9]+$ ]] || [ "$rounds" -lt 5 ]; then
  echo "RAVELKIT_BENCH_ROUNDS must be a whole number of at least 5" >&2
  exit 2
fi

echo "== Qt's example wizards, from Debian's qt6-base sources =="
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
sources=$root/build/qt-examples
examples=$(find "$sources" -maxdepth 5 -type d -path '*/examples/widgets/dialogs' 2>/dev/null | head -n 1 || true)
if [ -z "$examples" ] || ! [ -f "$sources/qt6-base_${qt_version}.dsc" ]; then
  rm -rf "$sources"
  mkdir -p "$sources/apt/lists/partial" "$sources/apt/archives/partial"
  codename=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release)
  cat >"$sources/apt/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian ${codename:-bookworm} main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian ${codename:-bookworm}-updates main
SOURCES
  apt_options=(-o "Dir::Etc::SourceList=$sources/apt/sources.list" -o "Dir::Etc::SourceParts=-"
               -o "Dir::State::Lists=$sources/apt/lists" -o "Dir::Cache::Archives=$sources/apt/archives"
               -o "Debug::NoLocking=1")
  apt-get "${apt_options[@]}" update -q >/dev/null
  (cd "$sources" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$qt_version" >/dev/null)
  # Only the two examples are unpacked from the upstream archive.
  tar -C "$sources" -xJf "$sources"/qt6-base_*.orig.tar.* --wildcards \
    '*/examples/widgets/dialogs/classwizard/*' '*/examples/widgets/dialogs/licensewizard/*'
  examples=$(find "$sources" -maxdepth 5 -type d -path '*/examples/widgets/dialogs' | head -n 1)
fi
echo "$examples"

echo "== build (preset bench) =="
cmake --preset bench -DRAVELKIT_QT_EXAMPLES="$examples" >/dev/null
programs=(ravelkit_first_frame classwizard_first_frame licensewizard_first_frame)
cmake --build build/bench -j "$(nproc)" --target "${programs[@]}" account_creation_benchmark first_signup \
  signup_round_trips
bin=$root/build/bench/bench
# The wizard's start-up program lies beside its network module, as the wizard does.
program_paths=("$root/build/bench/window/ravelkit_first_frame" "$bin/classwizard_first_frame"
               "$bin/licensewizard_first_frame")

# shellcheck source=tests/e2e/lib/session.sh
source tests/e2e/lib/session.sh
session_start bench
start_display
mkdir -m 700 "$SESSION_DIR/xdg-runtime"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 XDG_RUNTIME_DIR="$SESSION_DIR/xdg-runtime"
export RAVELKIT_FIRST_FRAME_LOG="$SESSION_DIR/peak-memory"
# The wizard starts as on a first run: no settings file beside it.
rm -f "$root/build/bench/window/ravelkit.ini"

# evict FILE...: drops the files from the page cache (posix_fadvise DONTNEED), so that the
# next start reads them from disk; prints how many of their bytes the cache still holds
# (pages that another running process maps stay).
evict() {
  python3 - "$@" <<'PYTHON'
import os, subprocess, sys
total = kept = 0
for path in sys.argv[1:]:
    try:
        descriptor = os.open(path, os.O_RDONLY)
    except OSError:
        continue
    try:
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(descriptor)
    total += os.path.getsize(path)
    result = subprocess.run(["fincore", "--bytes", "--noheadings", "--output", "RES", path],
                            capture_output=True, text=True)
    kept += int(result.stdout.split()[0]) if result.returncode == 0 and result.stdout.split() else 0
print(total, kept)
PYTHON
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "== start-up to the first frame, $rounds rounds by turns =="
# Each round runs each program once, in an order turned by one from the round before,
# so that a machine that speeds up or slows down weighs on all of them alike. The first
# round is a warm-up that fills the page cache and the font caches, and is not counted.
# The warm-up also lists the files each program maps, for the cold rounds.
for round in $(seq 0 "$rounds"); do
  order=()
  for i in 0 1 2; do
    order+=("${program_paths[$(((i + round) % 3))]}")
  done
  if [ "$round" -eq 0 ]; then
    for program in "${order[@]}"; do
      RAVELKIT_FIRST_FRAME_FILES="$SESSION_DIR/files-$(basename "$program")" "$program"
    done
  fi
  hyperfine --style none -N --runs 1 --export-json "$SESSION_DIR/round-$round.json" "${order[@]}" >/dev/null
  if [ "$round" -eq 0 ]; then
    rm -f "$SESSION_DIR/round-0.json" "$RAVELKIT_FIRST_FRAME_LOG"
  fi
done

echo "== cold start: the files each program maps evicted from the page cache before it starts =="
# Each program is started by turns as above, right after its own files (the program, its
# libraries, fonts and plugins, as the warm-up listed them) were evicted.
: >"$SESSION_DIR/evicted"
for round in $(seq 1 "$rounds"); do
  for i in 0 1 2; do
    program=${program_paths[$(((i + round) % 3))]}
    name=$(basename "$program")
    mapfile -t files <"$SESSION_DIR/files-$name"
    echo "$name $(evict "$program" "${files[@]}")" >>"$SESSION_DIR/evicted"
    RAVELKIT_FIRST_FRAME_LOG="$SESSION_DIR/cold-peak-memory" hyperfine --style none -N --runs 1 \
      --export-json "$SESSION_DIR/cold-$round-$name.json" "$program" >/dev/null
  done
done

echo "== the first sign-up of a run, $rounds runs =="
# Its own process each time: only a run's first sign-up loads the network module.
: >"$SESSION_DIR/first-signup"
for _ in $(seq 1 "$rounds"); do
  "$bin/first_signup" >>"$SESSION_DIR/first-signup"
done

: >"$SESSION_DIR/instructions"
if [ "${RAVELKIT_BENCH_INSTRUCTIONS:-1}" != 0 ]; then
  echo "== instructions to the first frame (callgrind) =="
  for program in "${program_paths[@]}"; do
    name=$(basename "$program")
    RAVELKIT_FIRST_FRAME_LOG=/dev/null valgrind --tool=callgrind --callgrind-out-file="$SESSION_DIR/callgrind-$name" \
      "$program" \
      >/dev/null 2>"$SESSION_DIR/callgrind-$name.log"
    total=$(sed -n 's/^summary: *//p' "$SESSION_DIR/callgrind-$name")
    # From main on: main's inclusive cost, the program's own work and what it calls.
    from_main=$(callgrind_annotate --inclusive=yes --threshold=100 "$SESSION_DIR/callgrind-$name" 2>/dev/null |
                  grep -E '^ *[0-9,]+ .*[: ]main( \[|$)' | head -n 1 |
                  awk '{ gsub(",", "", $1); print $1 }')
    echo "$name $total ${from_main:-0}" >>"$SESSION_DIR/instructions"
  done
fi

echo "== sign-up, $rounds repetitions =="
"$bin/account_creation_benchmark" --benchmark_repetitions="$rounds" --benchmark_format=json \
  >"$SESSION_DIR/signup.json" 2>"$SESSION_DIR/signup.log" || { cat "$SESSION_DIR/signup.log" >&2; exit 1; }
echo "== sign-up over a slow network (the delaying relay) =="
"$bin/signup_round_trips" >"$SESSION_DIR/round-trips"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu_model=$(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo
echo "Ravelkit benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Machine: $(nproc) CPUs, ${cpu_model:-unknown CPU}, $memory memory; load average $load_before before, $load_after after"
echo "Fonts: $(fc-list | wc -l) faces installed"
echo
python3 - "$SESSION_DIR" "$rounds" <<'PYTHON'
import glob, json, os, statistics, sys

folder, rounds = sys.argv[1], int(sys.argv[2])
programs = ["ravelkit_first_frame", "classwizard_first_frame", "licensewizard_first_frame"]

def runs(pattern, log):
    times = {name: [] for name in programs}
    cpu = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    libraries = {name: [] for name in programs}
    for path in glob.glob(os.path.join(folder, pattern)):
        for result in json.load(open(path))["results"]:
            name = os.path.basename(result["command"])
            times[name] += result["times"]
            # One run of each program: hyperfine's user and system means are that run's.
            cpu[name].append(result["user"] + result["system"])
    for line in open(os.path.join(folder, log)):
        name, kilobytes, mapped = line.split()
        peaks[name].append(int(kilobytes))
        libraries[name].append(int(mapped))
    for name in programs:
        if len(times[name]) != rounds or len(peaks[name]) != rounds:
            sys.exit("%s: %d timings and %d memory figures for %d rounds" % (name, len(times[name]),
                                                                            len(peaks[name]), rounds))
    return times, cpu, peaks, libraries

times, cpu, peaks, libraries = runs("round-*.json", "peak-memory")
cold_times, cold_cpu, _, _ = runs("cold-*.json", "cold-peak-memory")
evicted = {name: [0, 0] for name in programs}
for line in open(os.path.join(folder, "evicted")):
    name, total, kept = line.split()
    evicted[name][0] += int(total)
    evicted[name][1] += int(kept)
first_signups = [line.split() for line in open(os.path.join(folder, "first-signup"))]
instructions = {}
for line in open(os.path.join(folder, "instructions")):
    name, total, from_main = line.split()
    instructions[name] = (int(total), int(from_main))
measured = [run for run in json.load(open(os.path.join(folder, "signup.json")))["benchmarks"]
            if run.get("run_type") == "iteration" and not run.get("error_occurred")]

def repetitions(name):
    # The run's name is the benchmark's, its argument and its options, joined by "/".
    found = [run for run in measured if run["run_name"].split("/min_time")[0] == name]
    if len(found) != rounds:
        sys.exit("%s: %d of %d repetitions measured" % (name, len(found), rounds))
    return found

signups = repetitions("Signup")
saves = repetitions("SaveAccount")
requests_apart = repetitions("SignupRequests/0")
requests_shared = repetitions("SignupRequests/1")
unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[signups[0]["time_unit"]]

def spread(values, scale, digits=1):
    values = [value * scale for value in values]
    return "%.*f (%.*f to %.*f)" % (digits, statistics.median(values), digits, min(values), digits, max(values))

print("| median (least to greatest) | Ravelkit | Qt's classwizard example | Qt's licensewizard example |")
print("|---|---|---|---|")
print("| start to the first painted frame, ms | " + " | ".join(spread(times[name], 1e3) for name in programs) + " |")
print("| CPU time to it, ms | " + " | ".join(spread(cpu[name], 1e3) for name in programs) + " |")
print("| peak memory at it (VmHWM), MB | " + " | ".join(spread(peaks[name], 1 / 1024) for name in programs) + " |")
print("| shared libraries mapped at it | " + " | ".join("%d" % statistics.median(libraries[name]) for name in programs)
      + " |")
print("| cold start to the first painted frame, ms | " + " | ".join(spread(cold_times[name], 1e3) for name in programs)
      + " |")
print("| cold start: CPU time to it, ms | " + " | ".join(spread(cold_cpu[name], 1e3) for name in programs) + " |")
print("| cold start: of the evicted files' bytes, still in the page cache | "
      + " | ".join("%.0f %%" % (100.0 * evicted[name][1] / max(evicted[name][0], 1)) for name in programs) + " |")
if instructions:
    print("| instructions to the first frame, whole process (callgrind), M | "
          + " | ".join("%.1f" % (instructions[name][0] / 1e6) for name in programs) + " |")
    print("| of them from main on (inclusive), M | "
          + " | ".join("%.1f" % (instructions[name][1] / 1e6) for name in programs) + " |")
print("| first sign-up of a run: CPU time of its thread, module loading included, us | %s | | |"
      % spread([int(fields[0]) for fields in first_signups], 1, 0))
print("| of it, loading the network module, us | %s | | |" % spread([int(fields[1]) for fields in first_signups], 1, 0))
print("| one sign-up: CPU time of the thread that runs it, us | %s | | |"
      % spread([run["cpu_time"] for run in signups], unit, 0))
print("| one sign-up: wall time against the loopback server, us | %s | | |"
      % spread([run["real_time"] for run in signups], unit, 0))
print("| of it, the account written to the settings file (alone), us | %s | | |"
      % spread([run["cpu_time"] for run in saves], unit, 0))
print("| its two requests alone, each on its own connection, us | %s | | |"
      % spread([run["cpu_time"] for run in requests_apart], unit, 0))
print("| its two requests alone, over one connection, us | %s | | |"
      % spread([run["cpu_time"] for run in requests_shared], unit, 0))
round_trips = [line.split() for line in open(os.path.join(folder, "round-trips"))]
for way, delay, wall, trips, connections in round_trips:
    print("| one sign-up at %s ms one-way delay (HTTP), %s: wall time, ms (round trips, connections) | %s (%s, %s) | | |"
          % (delay, way.replace("-", " "), wall, trips, connections))
PYTHON
echo
echo "$rounds rounds; start-up on Xvfb ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24 without a window manager, QT_QPA_PLATFORM=xcb;"
echo "each sign-up figure is one repetition of at least 0.5 s of sign-ups."
