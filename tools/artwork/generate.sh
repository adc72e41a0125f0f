#!/usr/bin/env bash
# Builds the artwork generator and rewrites every picture of the wizard, with its
# resource list, in window/resources/, the program's desktop icons in
# dist/linux/icons/ and its Windows icon dist/windows/ravelkit.ico. Usage: tools/artwork/generate.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build_dir=${1:-$root/build/artwork}

scripts/ensure-packages.sh build artwork

cmake -S tools/artwork -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVELKIT_WERROR=ON >/dev/null
cmake --build "$build_dir" -j 2

mkdir -p "$root/dist/linux/icons" "$root/dist/windows"
# No display is needed: the pictures are painted into images in memory.
QT_QPA_PLATFORM=offscreen "$build_dir/ravelkit_artwork" "$root/window/resources" "$root/dist/linux/icons" "$root/dist/windows"
