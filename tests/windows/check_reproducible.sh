#!/usr/bin/env bash
# Two builds of one commit give the same Windows files and the same zip: builds the
# portable program again from a copy of the sources in another folder, without ccache
# (so that every object is compiled afresh there), stages and packs it as
# scripts/windows.sh does, and compares it with the zip built before, byte for byte.
# That zip may be signed: the signatures, which hold the signing time, are taken from its
# files and attached to the rebuilt ones (osslsigncode extract-signature and
# attach-signature), as anyone checking a signed download against a build of their own
# does; everything else must be equal as built.
# Usage: check_reproducible.sh --build-dir DIR --zip FILE
#   DIR   the portable build the zip came from (its options are used again)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

build_dir="" zip=""
while [ $# -ge 2 ]; do
    case "$1" in
        --build-dir) build_dir=$(realpath "$2") ;;
        --zip) zip=$(realpath "$2") ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$build_dir" ] || [ -z "$zip" ] || [ $# -ne 0 ]; then
    echo "usage: check_reproducible.sh --build-dir DIR --zip FILE" >&2
    exit 2
fi

readonly CHECK_NAME=reproducible
# shellcheck source=tests/package/lib/check.sh
source "$here/../package/lib/check.sh"
# shellcheck source=tests/e2e/lib/build_folder.sh
source "$root/tests/e2e/lib/build_folder.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sources as they are in the working tree, in a folder of another name and depth.
mkdir -p "$work/other/sources"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -x -C "$work/other/sources"

options=()
for variable in WINDOWS_PREFIXES RAVELKIT_WINDOWS_DEPS_SOURCES RAVELKIT_SERVICE_WEB_HOST \
    RAVELKIT_SERVICE_CONTENT_HOST RAVELKIT_UPDATE_MAILBOX RAVELKIT_SUPPORT_MAILBOX RAVELKIT_DEMO_ACCOUNT \
    RAVELKIT_DEMO_WINDOW RAVELKIT_DEMO_PASSWORD; do
    options+=("-D$variable=$(cmake_cache_value "$build_dir" "$variable")")
done
rebuild=$work/other/build
SOURCE_DATE_EPOCH=$("$root/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH CCACHE_DISABLE=1
(cd "$work/other/sources" && cmake --preset windows -B "$rebuild" -DRAVELKIT_INSTALLED=OFF "${options[@]}" >/dev/null)
cmake --build "$rebuild" -j "$(nproc)" --target windows_zip >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    exit 1
}

# The rebuilt folder, with the first build's signatures attached where it has them.
stage=$(find "$rebuild/windows-zip" -mindepth 1 -maxdepth 1 -type d)
mkdir "$work/first"
unzip -q "$zip" -d "$work/first"
while IFS= read -r -d '' file; do
    relative=${file#"$rebuild/windows-zip/"}
    signed=$work/first/$relative
    [ -f "$signed" ] || continue
    # osslsigncode writes no file over an existing one.
    rm -f "$work/signature" "$file.signed"
    if osslsigncode extract-signature -in "$signed" -out "$work/signature" >/dev/null 2>&1; then
        # attach-signature fails its own check of the chain against the system's
        # authorities, which know no test CA, but writes the file: the comparison of the
        # bytes below is the check.
        osslsigncode attach-signature -sigin "$work/signature" -in "$file" -out "$file.signed" >/dev/null 2>&1 || true
        if [ -f "$file.signed" ]; then
            mv -f "$file.signed" "$file"
        else
            fail_check "$relative: the first build's signature cannot be attached to the rebuilt file"
        fi
    fi
done < <(find "$stage" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
python3 "$root/scripts/reproducible-zip.py" "$stage" "$work/rebuilt.zip"

if cmp -s "$zip" "$work/rebuilt.zip"; then
    note "$(basename "$zip") rebuilt in another folder: the same bytes"
else
    differing=$(diff -rq "$work/first" "$(dirname "$stage")" || true)
    fail_check "$(basename "$zip") rebuilt in another folder differs${differing:+; files:
$differing}"
fi
check_result
