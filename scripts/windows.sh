#!/usr/bin/env bash
# Cross-builds Ravelkit for 64-bit Windows with MinGW-w64 and makes, in build/windows:
#   Ravelkit-<version>-win64.zip  the portable program (ravelkit.exe, the Qt, libcurl and
#                                 MinGW runtime DLLs, the Qt plugins and the licences);
#   Ravelkit-<version>-win64.msi  the per-user installer of the installed program, made
#                                 with wixl from the same files.
# The two differ in where the program keeps its account (RAVELKIT_INSTALLED), so each has
# a build folder of its own: DIR for the zip and DIR-installed beside it for the
# installer, whose objects ccache mostly takes from the first.
#
# With a code-signing certificate in the environment (RAVELKIT_SIGNING_CERTIFICATE or a
# PKCS#11 token, RAVELKIT_SIGNING_PASSWORD_FILE, RAVELKIT_TIMESTAMP_URL; see
# scripts/windows-sign.sh) every PE file is signed before it goes into the zip and the
# installer, and the installer after; without one the build is unsigned and says so.
# Every time stamp in the files is the last commit's (SOURCE_DATE_EPOCH), so that two
# builds of one commit give the same zip and PE files.
#
# Qt and libcurl for Windows come as two archives (Qt 6.4.2 and libcurl 7.88.1 built
# with the same MinGW-w64) in the folder named by RAVELKIT_WINDOWS_DEPS, checked
# against its SHA256SUMS. Without that folder, RAVELKIT_WINDOWS_BUILD_DEPS=1 builds the
# two archives from Debian's source packages first (scripts/windows-deps.sh, about 35
# minutes on two cores, cached under ~/.cache/ravelkit).
#
# Usage: scripts/windows.sh [--build-dir DIR] [--tests] [--no-installer] [-DNAME=VALUE ...]
#   --build-dir DIR  build folder (default: build/windows); the zip and the installer land there
#   --tests          also build the logic tests for Windows (run them with Wine)
#   --no-installer   the zip alone
#   -DNAME=VALUE     passed to CMake, e.g. the service's addresses for a test build
# The last two lines of the output name the installer (unless --no-installer) and the zip.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_dir=$root/build/windows
tests=OFF
installer=ON
cmake_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir)
      [ $# -ge 2 ] || { echo "--build-dir needs a folder" >&2; exit 2; }
      build_dir=$(realpath -m "$2")
      shift 2
      ;;
    --tests) tests=ON; shift ;;
    --no-installer) installer=OFF; shift ;;
    -D*) cmake_options+=("$1"); shift ;;
    *) echo "unknown argument: $1 (usage: scripts/windows.sh [--build-dir DIR] [--tests] [--no-installer] [-DNAME=VALUE ...])" >&2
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

# The Debian source packages the archives were built from ("qt6-base=VERSION;curl=VERSION"),
# for the list of third-party components the program ships: scripts/windows-deps.sh
# records them in SOURCES; a folder without one names them in its README.
if [ -f "$deps/SOURCES" ]; then
  deps_sources=$(awk '{ print $1 "=" $2 }' "$deps/SOURCES" | paste -sd ';')
else
  # shellcheck disable=SC2016  # the backquotes are the README's own
  deps_sources=$(grep -o 'source package `[a-z0-9.+-]*` [0-9][^ ,)]*' "$deps/README.md" 2>/dev/null |
                 sed 's/^source package `\([^`]*\)` /\1=/' | paste -sd ';' || true)
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
configure() {
  cmake --preset windows -B "$1" "${launcher[@]}" -DRAVELKIT_WINDOWS_DEPS_SOURCES="$deps_sources" "${@:2}" \
    "${cmake_options[@]}" >/dev/null
}

# Every time stamp the build writes (the linker's and strip's in the PE headers, the
# zip's members) is the last commit's, so that two builds of one commit are the same.
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
# The files are signed as they are staged for the zip and the installer, when a
# certificate is given (scripts/windows-sign.sh reads it from the environment).
scripts/windows-sign.sh --status

echo "== cross-build for Windows in $build_dir =="
configure "$build_dir" -DRAVELKIT_INSTALLED=OFF -DRAVELKIT_BUILD_TESTS="$tests"
cmake --build "$build_dir" -j "$(nproc)"
cmake --build "$build_dir" --target windows_zip >/dev/null
zip=$(find "$build_dir" -maxdepth 1 -name 'Ravelkit-*-win64.zip' -printf '%T@ %p\n' | sort -rn | sed -n '1s/^[^ ]* //p')
[ -n "$zip" ] || { echo "no archive in $build_dir" >&2; exit 1; }

if [ "$installer" = ON ]; then
  installed_dir=$build_dir-installed
  echo "== the installed program and its installer in $installed_dir =="
  # The installer carries the project's version unless asked for: a value set for a test
  # does not stay.
  configure "$installed_dir" -DRAVELKIT_INSTALLED=ON -DRAVELKIT_BUILD_TESTS=OFF -DRAVELKIT_INSTALLER_VERSION=
  cmake --build "$installed_dir" -j "$(nproc)" --target windows_installer
  msi=$(find "$installed_dir" -maxdepth 1 -name 'Ravelkit-*-win64.msi' -printf '%T@ %p\n' | sort -rn |
        sed -n '1s/^[^ ]* //p')
  [ -n "$msi" ] || { echo "wixl made no installer in $installed_dir" >&2; exit 1; }
  cp "$msi" "$build_dir/"
  echo "$build_dir/$(basename "$msi")"
fi
echo "$zip"
