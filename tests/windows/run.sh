#!/usr/bin/env bash
# The Windows leg of the test command: cross-builds the program and the logic tests for
# Windows (scripts/windows.sh, with the service's addresses on the loopback test port:
# the portable zip and the per-user installer, signed with a throwaway certificate and
# timestamp authority, a second installer of a higher version, and the first one made
# again), checks the signatures (check_signatures.sh), the list of third-party components
# (check_components.sh) and that the zip built again in another folder is the same
# (check_reproducible.sh), runs the logic tests under Wine in a fresh Wine prefix of their own, then
# runs the portable archive under Wine against the stand-in service (wine_first_run.sh).
# A second build of the program speaks HTTPS to localhost on the port after it; with it,
# the archive installed in Program Files is run by an ordinary user over HTTP and HTTPS
# (wine_ordinary_user.sh). Last, an ordinary user installs, runs, upgrades and removes
# the installer, and runs the zip from a folder of its own (wine_installer.sh). The Wine
# runs are made in a network of their own.
#
# Usage: tests/windows/run.sh --standin FILE --port N [--screenshots DIR]
# Needs RAVELKIT_WINDOWS_DEPS (the folder of the Windows Qt and libcurl archives) or
# RAVELKIT_WINDOWS_BUILD_DEPS=1; with neither it skips, saying so, and succeeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

standin="" port="" screenshots=()
while [ $# -ge 2 ]; do
  case "$1" in
    --standin) standin=$(realpath "$2") ;;
    --port) port=$2 ;;
    --screenshots) screenshots=(--screenshots "$2") ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift 2
done
if [ -z "$standin" ] || [ -z "$port" ] || [ $# -ne 0 ]; then
  echo "usage: tests/windows/run.sh --standin FILE --port N [--screenshots DIR]" >&2
  exit 2
fi

if [ -z "${RAVELKIT_WINDOWS_DEPS:-}" ] && [ "${RAVELKIT_WINDOWS_BUILD_DEPS:-0}" != 1 ]; then
  echo "SKIPPED: the Windows leg needs Windows Qt and libcurl: set RAVELKIT_WINDOWS_DEPS to the folder"
  echo "         of their archives (CI does, through .ci/run), or RAVELKIT_WINDOWS_BUILD_DEPS=1 to build them."
  exit 0
fi

# The two builds differ only in the service's address: with paths relative to the
# repository ccache gives the second the first one's objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

started=$SECONDS
# The release is built signed, as a publisher builds it, with a code-signing certificate
# and a timestamp authority made for the run (signing_authority.sh).
# shellcheck source=tests/windows/signing_authority.sh
source "$here/signing_authority.sh"
signing_dir=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-signing.XXXXXX")
trap 'rm -rf "$signing_dir"' EXIT
make_signing_authority "$signing_dir"
start_timestamp_server "$signing_dir"
timestamp_server=$!
build_dir=$root/build/windows-test
mkdir -p "$build_dir"
RAVELKIT_SIGNING_CERTIFICATE=$signing_dir/signer.p12 RAVELKIT_SIGNING_PASSWORD_FILE=$signing_dir/password.txt \
  RAVELKIT_TIMESTAMP_URL=$TIMESTAMP_URL \
  "$root/scripts/windows.sh" --build-dir "$build_dir" --tests \
  -DRAVELKIT_SERVICE_WEB_HOST="http://127.0.0.1:$port" -DRAVELKIT_SERVICE_CONTENT_HOST="http://127.0.0.1:$port" |
  tee "$build_dir/windows-build.log"
kill "$timestamp_server"
zip=$(tail -n 1 "$build_dir/windows-build.log")
msi=$(tail -n 2 "$build_dir/windows-build.log" | head -n 1)
echo "built $zip and $msi in $((SECONDS - started)) s"

# The same version made again from the same installed build, with a product code of its
# own, as a rebuild of a release is: it must replace the first, not install beside it.
version=$(basename "$msi" | sed 's/^Ravelkit-//; s/-win64\.msi$//')
cmake --build "$build_dir-installed" --target windows_installer >/dev/null
same_version_msi=$build_dir/Ravelkit-$version-rebuilt-win64.msi
cp "$build_dir-installed/Ravelkit-$version-win64.msi" "$same_version_msi"
product_code() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductCode" { print $2 }'
}
[ "$(product_code "$msi")" != "$(product_code "$same_version_msi")" ] ||
  { echo "the rebuilt installer has the first one's product code" >&2; exit 1; }
echo "built $same_version_msi at $((SECONDS - started)) s"

status=0
echo "== signatures of the zip's and the installer's files, under the test authority =="
"$here/check_signatures.sh" --zip "$zip" --msi "$msi" --ca "$signing_dir/ca.pem" --name Ravelkit \
  --url "http://127.0.0.1:$port/" || status=1
if grep -rlF "$(cat "$signing_dir/password.txt")" "$build_dir" "$build_dir-installed"; then
  echo "FAILED: the certificate's password is in the files above" >&2
  status=1
fi
rm -rf "$signing_dir"
trap - EXIT
echo "== the list of third-party components in the zip and the installer =="
"$here/check_components.sh" --zip "$zip" --msi "$msi" || status=1
echo "== the zip built again in another folder, compared byte for byte =="
"$here/check_reproducible.sh" --build-dir "$build_dir" --zip "$zip" || status=1
echo "checked signatures and reproducibility at $((SECONDS - started)) s"

# The same installer with the third field of its version one higher, from the same
# installed build (only the installer is made again).
upgrade_version=$(awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }' <<<"$version")
cmake -B "$build_dir-installed" -DRAVELKIT_INSTALLER_VERSION="$upgrade_version" >/dev/null
cmake --build "$build_dir-installed" --target windows_installer >/dev/null
upgrade_msi=$build_dir-installed/Ravelkit-$upgrade_version-win64.msi
[ -f "$upgrade_msi" ] || { echo "no installer $upgrade_msi" >&2; exit 1; }
echo "built $upgrade_msi at $((SECONDS - started)) s"

# HTTPS to a host name: Wine's SSL policy matches a certificate's DNS names only.
# The Wine runs are made in a network of their own (private_network.sh), where the test
# port and the one after it are free whatever else the machine runs.
tls_port=$((port + 1))
in_private_network=("$root/tests/e2e/lib/private_network.sh")
https_build_dir=$root/build/windows-test-https
mkdir -p "$https_build_dir"
"$root/scripts/windows.sh" --build-dir "$https_build_dir" --no-installer \
  -DRAVELKIT_SERVICE_WEB_HOST="https://localhost:$tls_port" -DRAVELKIT_SERVICE_CONTENT_HOST="https://localhost:$tls_port" |
  tee "$https_build_dir/windows-build.log"
https_zip=$(tail -n 1 "$https_build_dir/windows-build.log")
echo "built $https_zip (HTTPS to localhost:$tls_port) at $((SECONDS - started)) s"

# The logic tests, with the DLLs of the Windows Qt, libcurl and MinGW runtime on Wine's
# path, in a prefix of their own.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ravelkit-wine-tests.XXXXXX")
stop_wine() {
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap stop_wine EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
/usr/lib/wine/wine64 wineboot -i >"$prefix.wineboot.log" 2>&1 || { cat "$prefix.wineboot.log"; exit 1; }
rm -f "$prefix.wineboot.log"
deps=$root/build/windows-deps
WINEPATH="$deps/qt6-win/bin;$deps/curl-win/bin;$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
WINEPATH+=";/usr/x86_64-w64-mingw32/lib"
export WINEPATH
echo "== logic tests for Windows, under Wine =="
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" || status=1
stop_wine
trap - EXIT
unset WINEPREFIX WINEPATH

echo "== the Windows archive under Wine =="
"${in_private_network[@]}" bash "$here/wine_first_run.sh" --zip "$zip" --window-rect "$build_dir/tests/window-rect.exe" --standin "$standin" --port "$port" "${screenshots[@]}" || status=1
echo "== the Windows archive installed, run by an ordinary user over HTTP and HTTPS =="
"${in_private_network[@]}" bash "$here/wine_ordinary_user.sh" --zip "$zip" --https-zip "$https_zip" \
  --trust-certificate "$build_dir/tests/trust-certificate.exe" --standin "$standin" --port "$port" \
  --tls-port "$tls_port" || status=1
echo "== the installer: installed, run, upgraded and removed by an ordinary user; the zip in a folder of its own =="
"${in_private_network[@]}" bash "$here/wine_installer.sh" --msi "$msi" --same-version-msi "$same_version_msi" \
  --upgrade-msi "$upgrade_msi" --zip "$zip" \
  --file-access "$build_dir/tests/file-access.exe" --link-target "$build_dir/tests/link-target.exe" \
  --standin "$standin" --port "$port" || status=1

echo "Windows leg: $((SECONDS - started)) s"
exit "$status"
