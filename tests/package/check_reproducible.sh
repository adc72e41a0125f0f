#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Two builds of one commit give the same packages: the .deb packed again from its build
# a moment later is the same file (no time of packing in it), and the portable program
# built again from a copy of the sources in another folder, without ccache (so that every
# object is compiled afresh there), gives the same .tar.gz, byte for byte.
# Usage: check_reproducible.sh --build-root DIR [-DNAME=VALUE ...]
#   DIR          the build root that scripts/package.sh built the packages in
#   -DNAME=VALUE the options they were built with
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ $# -lt 2 ] || [ "$1" != --build-root ]; then
    echo "usage: check_reproducible.sh --build-root DIR [-DNAME=VALUE ...]" >&2
    exit 2
fi
build_root=$(realpath "$2")
shift 2

readonly CHECK_NAME=reproducible
# shellcheck source=lib/check.sh
source "$here/lib/check.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=$("$root/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH

# same_file FIRST SECOND WHAT: FIRST and SECOND hold the same bytes.
same_file() {
    if cmp -s "$1" "$2"; then
        note "$3: the same bytes"
    else
        fail_check "$3 differs: $(cmp "$1" "$2" 2>&1 | head -n 1)"
    fi
}

deb=$(find "$build_root/package" -maxdepth 1 -name '*.deb')
archive=$(find "$build_root/package" -maxdepth 1 -name '*.tar.gz')
if [ ! -f "$deb" ] || [ ! -f "$archive" ]; then
    echo "no .deb and .tar.gz in $build_root/package" >&2
    exit 2
fi

sleep 1  # a packing that took the time would now write another second
(cd "$build_root/package-installed" && fakeroot cpack -G DEB -B "$work/deb" >"$work/cpack.log") || {
    cat "$work/cpack.log" >&2
    exit 1
}
same_file "$deb" "$work/deb/$(basename "$deb")" "$(basename "$deb") packed again"

# The sources as they are in the working tree, in a folder of another name and depth.
mkdir -p "$work/other/sources"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -x -C "$work/other/sources"
# Built at the same place within the copy as the first build within the sources: moc
# includes the headers by their path relative to the build folder, so where the build
# folder lies among the sources is part of what is built (as for anyone who runs the
# script in a checkout of the release).
build_place=$(realpath -m --relative-to="$root" "$build_root")
case "$build_place" in
    ../*) echo "the packages were built outside the sources ($build_root); build them within" >&2; exit 2 ;;
esac
other_build_root=$work/other/sources/$build_place
CCACHE_DISABLE=1 "$work/other/sources/scripts/package.sh" --build-root "$other_build_root" --only portable "$@" \
    >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    exit 1
}
same_file "$archive" "$other_build_root/package/$(basename "$archive")" \
    "$(basename "$archive") built again in another folder"
check_result
