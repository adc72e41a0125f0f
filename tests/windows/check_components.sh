#!/usr/bin/env bash
# Checks the list of third-party components in the zip and in the installer
# (THIRD-PARTY.txt beside ravelkit.exe): it names every DLL shipped that is not the
# program's own, Qt and libcurl with the Debian source packages they were built from, and
# the MinGW runtime with the Debian packages it comes from.
# Usage: check_components.sh --zip FILE --msi FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

zip="" msi=""
while [ $# -ge 2 ]; do
    case "$1" in
        --zip) zip=$(realpath "$2") ;;
        --msi) msi=$(realpath "$2") ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$zip" ] || [ -z "$msi" ] || [ $# -ne 0 ]; then
    echo "usage: check_components.sh --zip FILE --msi FILE" >&2
    exit 2
fi

readonly CHECK_NAME=components
# shellcheck source=tests/package/lib/check.sh
source "$here/../package/lib/check.sh"
# shellcheck source=tests/package/lib/third_party.sh
source "$here/../package/lib/third_party.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-components.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/zip" "$work/msi"
unzip -q "$zip" -d "$work/zip"
msiextract --directory "$work/msi" "$msi" >/dev/null

for unpacked in "$work/zip" "$work/msi"; do
    label="THIRD-PARTY.txt of the $([ "$unpacked" = "$work/zip" ] && echo zip || echo installer)"
    list=$(find "$unpacked" -name THIRD-PARTY.txt -exec cat {} +)
    mapfile -t shipped < <(find "$unpacked" -iname '*.dll' ! -name 'ravelkit-network.dll' -printf '%f\n' | sort)
    expect_listed "$label" "$list" "${shipped[@]}" "Debian source package qt6-base 6.4.2" \
        "Debian source package curl 7.88.1-" "$(debian_package_entry gcc-mingw-w64-x86-64-posix-runtime)" \
        "$(debian_package_entry mingw-w64-x86-64-dev)"
    ! grep -q ravelkit-network <<<"$list" || fail_check "$label lists the program's own network module"
done
check_result
