#!/usr/bin/env bash
# Builds the Windows Qt and libcurl that scripts/windows.sh needs, from Debian's own
# source packages with Debian's MinGW-w64 (about 35 minutes on two cores), and prints
# the folder that then holds the two archives and their SHA256SUMS:
#   windows-qt-<version>-mingw64.tar.zst    Qt Core, Gui, Widgets and the Windows plugins
#   windows-curl-<version>-mingw64.tar.zst  libcurl with Schannel TLS
# The result is cached in ~/.cache/ravelkit/windows-deps (XDG_CACHE_HOME is honoured);
# a second run prints the folder at once. Progress goes to standard error.
#
# The sources come through apt-get with a list of Debian's source archives of its own
# (kept in the cache folder), so the machine's apt configuration is left as it is and
# no root is needed beyond installing the build packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cache=${XDG_CACHE_HOME:-$HOME/.cache}/ravelkit/windows-deps
if [ -f "$cache/SHA256SUMS" ] && (cd "$cache" && sha256sum --quiet --strict -c SHA256SUMS >/dev/null 2>&1); then
  echo "$cache"
  exit 0
fi

scripts/ensure-packages.sh build windows >&2
work=$cache/work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial"
exec 3>&1 1>&2  # everything but the final folder name goes to standard error

# --- the sources, through apt-get with a source list of our own ------------------------------
codename=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release)
codename=${codename:-bookworm}
# The release, its updates and its security suite: apt-get source takes the newest version
# that any of the three holds, so a security fix is built in whether or not a point release
# has taken it into the release yet.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$work/apt/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main
deb [signed-by=$keyring] http://deb.debian.org/debian $codename main
SOURCES
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=-"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
             -o "Debug::NoLocking=1")
apt-get "${apt_options[@]}" update -q
cd "$work"
apt-get "${apt_options[@]}" source --download-only qt6-base curl
# Unpacked without the packaging's patches applied twice: dpkg-source applies Debian's.
for dsc in qt6-base_*.dsc curl_*.dsc; do
  dpkg-source --no-check -x "$dsc"
done
qt_source=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
curl_source=$(find "$work" -maxdepth 1 -type d -name 'curl-*' | head -n 1)
qt_version=$(basename "$qt_source" | sed 's/^qt6-base-//; s/+dfsg.*//')
curl_version=$(basename "$curl_source" | sed 's/^curl-//')

# --- Qt's missing pieces ---------------------------------------------------------------------
# The +dfsg source lacks src/3rdparty/wintab; Wine's LGPL headers stand in for it.
apt-get "${apt_options[@]}" download libwine-dev
dpkg-deb -x libwine-dev_*.deb "$work/libwine-dev"
wintab=$qt_source/src/3rdparty/wintab
mkdir -p "$wintab"
wine_headers=$(dirname "$(find "$work/libwine-dev" -path '*/wine/windows/wintab.h' -print -quit)")
cp "$wine_headers/wintab.h" "$wintab/wine_wintab.h"
cp "$wine_headers/pktdef.h" "$wintab/pktdef.h"
cat >"$wintab/wintab.h" <<'HEADER'
#ifndef RAVELKIT_WINTAB_H
#define RAVELKIT_WINTAB_H
#include <windows.h>
#include <_mingw_dxhelper.h>
#ifndef API
#define API WINAPI
#endif
#include "wine_wintab.h"
#endif
HEADER
# Qt 6.4 builds its DirectWrite font database only with Direct2D, which is left out here.
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$qt_source/src/plugins/platforms/windows/qwindowsintegration.cpp"

# --- the builds, with the project's own toolchain file -------------------------------------
toolchain=$root/cmake/MinGW-w64-x86_64.cmake
install_root=$work/install
mkdir -p "$work/qt-build" "$install_root"
(cd "$work/qt-build" && "$qt_source/configure" -prefix "$install_root/qt6-win" -release -shared -qt-host-path /usr \
  -nomake tests -nomake examples -no-pkg-config -no-opengl -no-dbus -no-icu -no-openssl \
  -no-freetype -no-fontconfig -no-zstd -no-glib -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre \
  -qt-harfbuzz -qt-doubleconversion -no-feature-network -no-feature-sql \
  -no-feature-printsupport -no-feature-testlib -no-feature-concurrent -no-feature-xml \
  -no-feature-vulkan -no-feature-direct2d \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
ninja -C "$work/qt-build" -j "$(nproc)"
cmake --install "$work/qt-build"

cmake -S "$curl_source" -B "$work/curl-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$install_root/curl-win" -DBUILD_SHARED_LIBS=ON \
  -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
  -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DUSE_WIN32_IDN=ON \
  -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_NGHTTP2=OFF -DCURL_DISABLE_LDAP=ON \
  -DENABLE_UNICODE=ON
ninja -C "$work/curl-build" install

# --- the archives ----------------------------------------------------------------------------
qt_archive=windows-qt-$qt_version-mingw64.tar.zst
curl_archive=windows-curl-$curl_version-mingw64.tar.zst
tar -C "$install_root" -cf - qt6-win | zstd -q -19 -T0 >"$cache/$qt_archive"
tar -C "$install_root" -cf - curl-win | zstd -q -19 -T0 >"$cache/$curl_archive"
(cd "$cache" && sha256sum "$curl_archive" "$qt_archive" >SHA256SUMS)
# The Debian source packages they were built from, for the list of what the program ships.
for dsc in "$work"/qt6-base_*.dsc "$work"/curl_*.dsc; do
  sed -n 's/^Source: //p; s/^Version: //p' "$dsc" | paste -sd ' '
done >"$cache/SOURCES"
rm -rf "$work"
echo "$cache" >&3
