#!/usr/bin/env bash
# Builds Ravelkit's two Linux packages into build/package/:
#   ravelkit_<version>_<arch>.deb             the installed program (RAVELKIT_INSTALLED=ON):
#                                             /usr/bin/ravelkit, its network module in
#                                             /usr/lib/<triplet>/ravelkit/, desktop entry,
#                                             metainfo, icons
#   ravelkit-<version>-linux-<cpu>.tar.gz     the portable program (RAVELKIT_INSTALLED=OFF):
#                                             one folder with ravelkit, its network module,
#                                             README.txt and LICENSE
# Each comes from a build folder of its own (the presets package-installed and
# package-portable: build/package-installed and build/package-portable), since the two
# differ in where the program keeps its settings file. Both are built as Debian builds
# a package, with the flags of dpkg-buildflags.
#
# Usage: scripts/package.sh [--build-root DIR] [--only installed|portable] [-DNAME=VALUE ...]
#   --build-root DIR  put the two build folders and package/ under DIR (default: build)
#   --only NAME       build one of the two packages (the .deb: installed, the .tar.gz: portable)
#   -DNAME=VALUE      passed to both configurations, e.g. the service's addresses for a
#                     build against a test service; a real package keeps the defaults
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_root=$root/build
packages=(installed portable)
cmake_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-root)
      [ $# -ge 2 ] || { echo "--build-root needs a folder" >&2; exit 2; }
      build_root=$(realpath -m "$2")
      shift 2
      ;;
    --only)
      case "${2:-}" in
        installed | portable) packages=("$2") ;;
        *) echo "--only takes installed or portable" >&2; exit 2 ;;
      esac
      shift 2
      ;;
    -D*) cmake_options+=("$1"); shift ;;
    *) echo "unknown argument: $1 (usage: scripts/package.sh [--build-root DIR] [--only installed|portable] [-DNAME=VALUE ...])" >&2
       exit 2 ;;
  esac
done

scripts/ensure-packages.sh build package

output=$build_root/package
mkdir -p "$output"
jobs=$(nproc)

# Every time the packages hold (their files', the archives' own) is the last commit's,
# so that two builds of one commit give the same packages (cmake/ClampFileTimes.cmake).
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH

# The compiler and linker flags every Debian package is built with, its optimisation
# and hardening (stack protector, fortified functions, read-only relocations bound at
# start), for the presets to read from the environment.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# dpkg-buildflags maps the source folder out of the binaries; a build root outside it
# (--build-root) is mapped too, since its path in the debug information would give the
# program another build ID, which stripping keeps.
CFLAGS="$CFLAGS -ffile-prefix-map=$build_root/=" CXXFLAGS="$CXXFLAGS -ffile-prefix-map=$build_root/="
export CFLAGS CXXFLAGS

# make_package NAME: configures the preset package-NAME, builds and packs it: the
# installed program as a .deb, the portable one as a .tar.gz.
make_package() {
  local name=$1 generator=TGZ
  local build=$build_root/package-$name
  [ "$name" = installed ] && generator=DEB
  echo "== $name package ($generator) =="
  # Only the program is built: `cpack` would otherwise build every target first.
  cmake --preset "package-$name" -B "$build" "${cmake_options[@]}" >/dev/null
  cmake --build "$build" --target ravelkit third_party_components -j "$jobs"
  # Under fakeroot the archive's members belong to root whoever builds it, as in a .deb.
  (cd "$build" && fakeroot cpack -G "$generator" -B "$build/cpack" >"$build/cpack.log") || {
    cat "$build/cpack.log" >&2
    exit 1
  }
  find "$build/cpack" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.tar.gz' \) -exec cp {} "$output/" \;
}

rm -f "$output"/*.deb "$output"/*.tar.gz
for package in "${packages[@]}"; do
  make_package "$package"
done

echo "Packages in $output:"
ls -1 "$output"
