#!/usr/bin/env bash
# Cross-builds Ravelkit for 64-bit Windows with MinGW-w64 and makes the portable archive
# build/windows/Ravelkit-<version>-win64.zip (ravelkit.exe, the Qt, libcurl and MinGW
# runtime DLLs, the Qt plugins and the licences).
#
# Qt and libcurl for Windows come as two archives (Qt 6.4.2 and libcurl 7.88.1 built
# with the same MinGW-w64) in the folder named by RAVELKIT_WINDOWS_DEPS, checked
# against its SHA256SUMS. Without that folder, RAVELKIT_WINDOWS_BUILD_DEPS=1 builds the
# two archives from Debian's source packages first (scripts/windows-deps.sh, about 35
# minutes on two cores, cached under ~/.cache/ravelkit).
#
# Usage: scripts/windows.sh [--build-dir DIR] [--tests] [-DNAME=VALUE ...]
#   --build-dir DIR  build folder (default: build/windows); the archive lands there
#   --tests          also build the logic tests for Windows (run them with Wine)
#   -DNAME=VALUE     passed to CMake, e.g. the service's addresses for a test build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_dir=$root/build/windows
tests=OFF
cmake_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir)
      [ $# -ge 2 ] || { echo "--build-dir needs a folder" >&2; exit 2; }
      build_dir=$(realpath -m "$2")
      shift 2
      ;;
    --tests) tests=ON; shift ;;
    -D*) cmake_options+=("$1"); shift ;;
    *) echo "unknown argument: $1 (usage: scripts/windows.sh [--build-dir DIR] [--tests] [-DNAME=VALUE ...])" >&2
       exit 2 ;;
  esac
done

scripts/ensure-packages.sh build windows

deps=${RAVELKIT_WINDOWS_DEPS:-}
if [ -z "$deps" ]; then
  if [ "${RAVELKIT_WINDOWS_BUILD_DEPS:-0}" != 1 ]; then
    echo "No Windows Qt and libcurl: set RAVELKIT_WINDOWS_DEPS to the folder holding their archives," >&2
    echo "or RAVELKIT_WINDOWS_BUILD_DEPS=1 to build them from Debian's sources (about 35 minutes)." >&2
    exit 2
  fi
  deps=$(scripts/windows-deps.sh)
fi
deps=$(realpath "$deps")

# The archives, checked and unpacked once per content (the unpacked folders are
# relocatable); a changed SHA256SUMS unpacks them afresh.
[ -f "$deps/SHA256SUMS" ] || { echo "$deps holds no SHA256SUMS" >&2; exit 1; }
(cd "$deps" && sha256sum --quiet --strict -c SHA256SUMS) || { echo "$deps: checksums do not match" >&2; exit 1; }
prefixes=$root/build/windows-deps
if ! cmp -s "$deps/SHA256SUMS" "$prefixes/SHA256SUMS"; then
  echo "== unpacking Windows Qt and libcurl from $deps =="
  rm -rf "$prefixes"
  mkdir -p "$prefixes"
  for archive in "$deps"/windows-qt-*-mingw64.tar.zst "$deps"/windows-curl-*-mingw64.tar.zst; do
    [ -f "$archive" ] || { echo "$deps lacks $(basename "$archive")" >&2; exit 1; }
    zstd -q -dc "$archive" | tar -x -C "$prefixes"
  done
  cp "$deps/SHA256SUMS" "$prefixes/SHA256SUMS"
fi

echo "== cross-build for Windows in $build_dir =="
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset windows -B "$build_dir" -DRAVELKIT_BUILD_TESTS="$tests" "${launcher[@]}" "${cmake_options[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

(cd "$build_dir" && cpack -G ZIP >/dev/null)
zip=$(find "$build_dir" -maxdepth 1 -name 'Ravelkit-*-win64.zip' -printf '%T@ %p\n' | sort -rn | sed -n '1s/^[^ ]* //p')
[ -n "$zip" ] || { echo "CPack made no archive in $build_dir" >&2; exit 1; }
echo "$zip"
