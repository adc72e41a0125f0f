#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Checks the portable archive: one folder named after the archive, holding exactly the
# program (executable), its network module beside it, its README, the licence and the
# list of the third-party libraries it links, and nothing of the installed
# layout (no bin/ or share/ folders to merge into a system).
# Usage: check_archive.sh FILE.tar.gz
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_archive.sh FILE.tar.gz" >&2; exit 2; }
archive=$1
folder=$(basename "$archive" .tar.gz)

readonly CHECK_NAME=archive
# shellcheck source=lib/check.sh
source "$(dirname "$0")/lib/check.sh"
# shellcheck source=lib/third_party.sh
source "$(dirname "$0")/lib/third_party.sh"

# "MODE PATH" of every file, sorted, with the folder's own entry left out.
listing=$(tar -tvzf "$archive" | awk '$NF != "'"$folder"'/" { print $1, $NF }' | sort -k 2)
expected=$(printf '%s\n' "-rw-r--r-- $folder/LICENSE" "-rw-r--r-- $folder/README.txt" \
    "-rw-r--r-- $folder/THIRD-PARTY.txt" "-rwxr-xr-x $folder/ravelkit" "-rw-r--r-- $folder/ravelkit-network.so" |
    sort -k 2)
[ "$listing" = "$expected" ] || fail_check "$(basename "$archive") holds:
$listing
expected:
$expected"

# The README tells how to run the program from the folder.
tar -xzOf "$archive" "$folder/README.txt" | grep '\./ravelkit' >/dev/null || fail_check "the README does not say how to run it"
# The list of the libraries it links names Qt and libcurl as this machine has them.
expect_listed THIRD-PARTY.txt "$(tar -xzOf "$archive" "$folder/THIRD-PARTY.txt" 2>/dev/null)" \
    "$(debian_package_entry libqt6core6)" "$(debian_package_entry libcurl4)"
check_result
