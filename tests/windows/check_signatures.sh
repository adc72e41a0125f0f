#!/usr/bin/env bash
# Checks a signed Windows release against the certificate authority it was signed under,
# as osslsigncode verifies Authenticode: every PE file in the zip, every PE file inside
# the installer (unpacked with msiextract) and the installer itself carry a valid
# signature from a certificate of that authority, with SHA-256, the program's name and
# address, and a timestamp from the timestamp authority. The same files fail the check
# when changed after signing, and under any other authority.
# Usage: check_signatures.sh --zip FILE --msi FILE --ca FILE --name NAME --url URL
set -euo pipefail

zip="" msi="" ca="" name="" url=""
while [ $# -ge 2 ]; do
    case "$1" in
        --zip) zip=$(realpath "$2") ;;
        --msi) msi=$(realpath "$2") ;;
        --ca) ca=$(realpath "$2") ;;
        --name) name=$2 ;;
        --url) url=$2 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [ -z "$zip" ] || [ -z "$msi" ] || [ -z "$ca" ] || [ -z "$name" ] || [ -z "$url" ] || [ $# -ne 0 ]; then
    echo "usage: check_signatures.sh --zip FILE --msi FILE --ca FILE --name NAME --url URL" >&2
    exit 2
fi

readonly CHECK_NAME=signatures
# shellcheck source=tests/package/lib/check.sh
source "$(dirname "$0")/../package/lib/check.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-signatures.XXXXXX")
trap 'rm -rf "$work"' EXIT

# verify FILE [CA]: osslsigncode's verdict on FILE under CA (the test authority by
# default), its report in $work/verify.log.
verify() {
    osslsigncode verify -CAfile "${2:-$ca}" -TSA-CAfile "${2:-$ca}" -in "$1" >"$work/verify.log" 2>&1
}

# expect_signed FILE LABEL: a valid signature with the digest, the name, the address and
# a verified timestamp.
expect_signed() {
    local file=$1 label=$2 report
    if ! verify "$file"; then
        fail_check "$label: not validly signed: $(tail -n 3 "$work/verify.log")"
        return
    fi
    report=$(cat "$work/verify.log")
    grep -q '^Message digest algorithm *: SHA256' <<<"$report" || fail_check "$label: not a SHA-256 signature"
    grep -qF "Text description: $name" <<<"$report" || fail_check "$label: the signature does not name $name"
    grep -qF "URL description: $url" <<<"$report" || fail_check "$label: the signature does not give $url"
    grep -q '^Timestamp Server Signature verification: ok' <<<"$report" ||
        fail_check "$label: no verified timestamp"
}

# pe_files FOLDER: the .exe and .dll files in FOLDER, one a line, sorted.
pe_files() {
    find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort
}

mkdir "$work/zip" "$work/msi"
unzip -q "$zip" -d "$work/zip"
msiextract --directory "$work/msi" "$msi" >/dev/null
mapfile -t zip_files < <(pe_files "$work/zip")
mapfile -t msi_files < <(pe_files "$work/msi")
# The installer's and the zip's programs are built apart, but ship the same PE files.
same_names=$(diff <(for file in "${zip_files[@]}"; do basename "$file"; done | sort) \
    <(for file in "${msi_files[@]}"; do basename "$file"; done | sort)) ||
    fail_check "the zip and the installer ship different PE files: $same_names"
printf '%s\n' "${zip_files[@]}" | grep -q '/ravelkit\.exe$' || fail_check "the zip holds no ravelkit.exe"
note "${#zip_files[@]} PE files in the zip, ${#msi_files[@]} in the installer"

for file in "${zip_files[@]}"; do
    expect_signed "$file" "zip: ${file#"$work/zip/"}"
done
for file in "${msi_files[@]}"; do
    expect_signed "$file" "installer: ${file#"$work/msi/"}"
done
expect_signed "$msi" "the installer $(basename "$msi")"

# A file changed after signing, and a signature under an authority nobody gave: both fail.
# (label|file)
program=$(printf '%s\n' "${zip_files[@]}" | grep '/ravelkit\.exe$')
tampered_cases=(
    "ravelkit.exe with one byte of its code changed|$program"
    "the installer with one byte of its contents changed|$msi"
)
for entry in "${tampered_cases[@]}"; do
    IFS='|' read -r label file <<<"$entry"
    copy=$work/tampered-$(basename "$file")
    cp "$file" "$copy"
    # A byte a third into the file changed: code in a PE file, a stream in the installer,
    # never the signature at the end.
    python3 -c 'import sys
with open(sys.argv[1], "r+b") as file:
    file.seek(file.seek(0, 2) // 3)
    byte = file.read(1)[0]
    file.seek(-1, 1)
    file.write(bytes([byte ^ 0xFF]))' "$copy"
    ! verify "$copy" || fail_check "$label still verifies"
done
! verify "$program" /etc/ssl/certs/ca-certificates.crt || fail_check "ravelkit.exe verifies under the system's authorities"

check_result
