#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Checks the Debian package as dpkg, a desktop and Debian's own checker see it: its
# files (the program and its network module, the desktop entry, the metainfo, the icons
# at every size, the manual page, the documentation Debian asks for and the list of the
# libraries it links), its control fields (dependencies found from the linked
# libraries, libcurl and Qt among them), the desktop entry and
# metainfo validators on the files as installed, and lintian with no error.
# Usage: check_deb.sh FILE.deb VERSION
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_deb.sh FILE.deb VERSION" >&2; exit 2; }
deb=$1 version=$2
readonly APP_ID=org.ravelkit.Ravelkit
readonly ICON_SIZES=(16 22 24 32 48 64 128 256)

readonly CHECK_NAME=deb
# shellcheck source=lib/check.sh
source "$(dirname "$0")/lib/check.sh"
# shellcheck source=lib/third_party.sh
source "$(dirname "$0")/lib/third_party.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
unpacked=$work/root

# --- files -------------------------------------------------------------------------------
listing=$(dpkg-deb -c "$deb")
# "MODE OWNER SIZE DATE TIME ./PATH" of one file of the package, or nothing.
entry_of() {
    awk -v path="./$1" '$6 == path' <<<"$listing"
}
expect_file() {
    local path=$1 mode=$2 entry
    entry=$(entry_of "$path")
    if [ -z "$entry" ]; then
        fail_check "the package lacks /$path"
    elif [[ $entry != "$mode root/root "* ]]; then
        fail_check "/$path: expected $mode root/root, got: $entry"
    fi
}
expect_file usr/bin/ravelkit -rwxr-xr-x
# The network module, in the package's private library folder, where the program looks
# for it (../lib/<triplet>/ravelkit/ from its own folder).
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
readonly MODULE=usr/lib/$triplet/ravelkit/ravelkit-network.so
expect_file "$MODULE" -rw-r--r--
expect_file "usr/share/applications/$APP_ID.desktop" -rw-r--r--
expect_file "usr/share/metainfo/$APP_ID.metainfo.xml" -rw-r--r--
for size in "${ICON_SIZES[@]}"; do
    expect_file "usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png" -rw-r--r--
done
expect_file usr/share/man/man1/ravelkit.1.gz -rw-r--r--
expect_file usr/share/doc/ravelkit/copyright -rw-r--r--
expect_file usr/share/doc/ravelkit/changelog.gz -rw-r--r--
expect_file usr/share/doc/ravelkit/THIRD-PARTY.txt -rw-r--r--
stray=$(awk '$6 != "./" && $6 !~ /^\.\/usr\// { print $6 }' <<<"$listing")
[ -z "$stray" ] || fail_check "files outside /usr: $stray"

# --- control fields ----------------------------------------------------------------------
field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = ravelkit ] || fail_check "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail_check "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail_check "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail_check "no Maintainer"
depends=$(field Depends)
note "Depends: $depends"
# Found by dpkg-shlibdeps from the links of the program and its network module: libcurl4
# (OpenSSL) or a libcurl of another TLS flavour, libproxy (the system's proxy settings) and
# the Qt libraries.
for library in 'libcurl[0-9a-z-]*' 'libproxy1v5' libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )$library( \([^)]*\))?(,|$)" <<<"$depends" || fail_check "Depends names no $library: $depends"
done
# The libcurl options the program sets follow the headers it was built with, so it
# needs at least that libcurl release, which the functions alone do not show.
curl_release=$(curl-config --version | sed -n 's/^libcurl \([0-9]*\.[0-9]*\).*/\1/p')
# One entry for libcurl, with that minimum: two would leave a reader to work out which holds.
curl_entries=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -E '^libcurl[0-9a-z-]*( |$)' || true)
if ! grep -Eqx "libcurl[0-9a-z-]* \(>= $curl_release\)" <<<"$curl_entries" || [ "$(wc -l <<<"$curl_entries")" -ne 1 ]; then
    fail_check "Depends should name libcurl once, at least $curl_release, which the program was built with: $depends"
fi

# --- the files as a desktop sees them -----------------------------------------------------
dpkg-deb -x "$deb" "$unpacked"
# The program itself does not link libcurl: its network module does, and is loaded at the
# first request.
program_needs=$(readelf -d "$unpacked/usr/bin/ravelkit" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
! grep -q '^libcurl' <<<"$program_needs" || fail_check "the program links libcurl itself: $program_needs"
readelf -d "$unpacked/$MODULE" | grep 'NEEDED.*\[libcurl' >/dev/null || fail_check "the network module does not link libcurl"
desktop_entry="$unpacked/usr/share/applications/$APP_ID.desktop"
metainfo="$unpacked/usr/share/metainfo/$APP_ID.metainfo.xml"
desktop-file-validate "$desktop_entry" || fail_check "desktop-file-validate rejects the desktop entry"
# --no-net: the validator would otherwise try to fetch the screenshots' addresses.
appstreamcli validate --no-net --pedantic "$metainfo" || fail_check "appstreamcli rejects the metainfo"

for size in "${ICON_SIZES[@]}"; do
    icon="$unpacked/usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
    [ -f "$icon" ] || continue
    [[ $(file -b "$icon") == "PNG image data, $size x $size, "* ]] ||
        fail_check "the ${size}x$size icon is $(file -b "$icon")"
done

# The entry starts the packaged program and names the packaged icon; the metainfo
# launches that entry and states this release.
desktop_key() {
    sed -n "s/^$1=//p" "$desktop_entry"
}
[ "$(desktop_key Exec)" = ravelkit ] || fail_check "the desktop entry starts $(desktop_key Exec)"
[ "$(desktop_key Icon)" = "$APP_ID" ] || fail_check "the desktop entry names the icon $(desktop_key Icon)"
grep -q "<id>$APP_ID</id>" "$metainfo" || fail_check "the metainfo's id is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail_check "the metainfo does not launch $APP_ID.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail_check "the metainfo lists no release $version"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail_check "the metainfo's licence is not MIT"
expect_listed THIRD-PARTY.txt "$(cat "$unpacked/usr/share/doc/ravelkit/THIRD-PARTY.txt" 2>/dev/null)" \
    "$(debian_package_entry libqt6core6)" "$(debian_package_entry libcurl4)"
zcat "$unpacked/usr/share/doc/ravelkit/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail_check "the changelog's latest version is $changelog_version"

# --- Debian's checker -----------------------------------------------------------------------
# Errors fail the check; warnings and notes are shown.
lintian_log="$work/lintian.log"
if lintian --fail-on error --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1; then
    grep -v '^running with root privileges' "$lintian_log" || true
else
    fail_check "lintian: $(cat "$lintian_log")"
fi

check_result
