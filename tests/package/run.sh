#!/usr/bin/env bash
# The packages, checked as users get them: builds both with scripts/package.sh, pointed
# at the stand-in service on the test port (a real package keeps the built-in
# addresses), checks the .deb (check_deb.sh) and the portable archive
# (check_archive.sh), builds them again to compare (check_reproducible.sh), and runs
# the installed program (installed_layout.sh) and the
# portable one unpacked into a folder with a blank in its name (portable_layout.sh), each
# as an ordinary user. Exits non-zero when any of them fails.
#
# Usage: tests/package/run.sh [--test-build DIR]
#   --test-build DIR  the test build that holds the stand-in service and the close
#                     request of the end-to-end runs (default: build/test)
# The packages talk to the stand-in on the test build's port (RAVELKIT_TEST_PORT picks
# another); the installed program's run has a network of its own, where it is free.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

test_build=$root/build/test
if [ $# -eq 2 ] && [ "$1" = --test-build ]; then
    test_build=$(realpath "$2")
elif [ $# -ne 0 ]; then
    echo "usage: tests/package/run.sh [--test-build DIR]" >&2
    exit 2
fi
standin=$test_build/service/skeinpost-standin
close_request=$test_build/tests/e2e/send-close-request
for program in "$standin" "$close_request"; do
    [ -x "$program" ] || { echo "$program is missing: build the test build first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/lib/build_folder.sh
source "$root/tests/e2e/lib/build_folder.sh"
port=${RAVELKIT_TEST_PORT:-$(cmake_cache_value "$test_build" RAVELKIT_TEST_PORT)}
service="http://127.0.0.1:$port"
package_root=$root/build/test-package
service_options=(-DRAVELKIT_SERVICE_WEB_HOST="$service" -DRAVELKIT_SERVICE_CONTENT_HOST="$service")
"$root/scripts/package.sh" --build-root "$package_root" "${service_options[@]}"

version=$(sed -n 's/^project(Ravelkit VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb=$(find "$package_root/package" -name "ravelkit_${version}_*.deb")
archive=$(find "$package_root/package" -name "ravelkit-$version-*.tar.gz")
# The built-in values the end-to-end checks compare with, as the packages were built.
cache_value() {
    cmake_cache_value "$package_root/package-installed" "$1"
}

status=0
run_arguments=(--standin "$standin" --close-request "$close_request" --port "$port"
    --update-mailbox "$(cache_value RAVELKIT_UPDATE_MAILBOX)" --demo-window "$(cache_value RAVELKIT_DEMO_WINDOW)"
    --demo-subject "$(cache_value RAVELKIT_DEMO_ACCOUNT),$(cache_value RAVELKIT_DEMO_WINDOW),$(cache_value RAVELKIT_DEMO_PASSWORD)")
echo "== the .deb =="
"$here/check_deb.sh" "$deb" "$version" || status=1
echo "== the portable archive =="
"$here/check_archive.sh" "$archive" || status=1
echo "== the packages built again: the same bytes =="
"$here/check_reproducible.sh" --build-root "$package_root" "${service_options[@]}" || status=1
echo "== the installed program, run by an ordinary user =="
"$here/installed_layout.sh" --package "$deb" "${run_arguments[@]}" || status=1
echo "== the portable program, unpacked into a folder with a blank in its name =="
"$here/portable_layout.sh" --package "$archive" "${run_arguments[@]}" || status=1
exit "$status"
