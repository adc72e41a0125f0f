#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with, when any is
# missing. Quick when everything is in place. Usage: ensure-packages.sh [group...]
# Groups: build (default), test, demo, artwork (tools/artwork/generate.sh), bench (scripts/bench.sh),
# package (scripts/package.sh and the checks of its packages), windows (scripts/windows.sh and
# its tests under Wine).
set -euo pipefail

# libwayland-dev, libwayland-bin (wayland-scanner) and qt6-base-private-dev (Qt's native
# interface, for the Wayland objects of Qt's windows): the boxes are marked as modal
# dialogs on GNOME's Wayland compositor, which Qt 6.4 cannot do itself.
build_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libcurl4-openssl-dev libproxy-dev libxcb1-dev
                fonts-liberation libwayland-dev libwayland-bin qt6-base-private-dev)
# tinyproxy-bin, socat: a real proxy for the runs behind one, and the passage to it from
# the wizard's own network; libproxy1-plugin-gsettings and libproxy1-plugin-webkit:
# libproxy's readers of GNOME's settings and of proxy auto-configuration scripts, as a
# GNOME desktop has them.
# qt6-gtk-platformtheme: Qt's GTK theme, which libqt6gui6 recommends, so that the runs on
# a GNOME desktop load it as most Debian and Ubuntu desktops do; mutter: GNOME's own
# compositor for the Wayland run on it; xdg-utils: the desktop's own xdg-open, which a run
# gives nothing to open a link with.
test_packages=(googletest libgtest-dev libgmock-dev libcpp-httplib-dev xvfb xdotool x11-utils imagemagick
               clang clang-tidy libclang-rt-14-dev libx11-dev curl xclip git clang-format shellcheck openbox
               dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi weston qt6-wayland openssl orca iproute2
               qt6-gtk-platformtheme mutter xdg-utils tinyproxy-bin socat libproxy1-plugin-gsettings
               libproxy1-plugin-webkit)
demo_packages=(libcpp-httplib-dev xdg-utils)
artwork_packages=(libjpeg-dev fonts-dejavu-core)
# hyperfine runs the programs whose start-up is compared by turns; dpkg-dev unpacks the
# example wizards from Qt's source package.
# valgrind: callgrind counts the instructions to the first frame.
bench_packages=(libbenchmark-dev xvfb hyperfine dpkg-dev valgrind)
# libcpp-httplib-dev: every configuration of the tree includes the stand-in service.
# python3 lists the libraries the program links (scripts/third-party-components.py).
package_packages=(dpkg-dev fakeroot lintian desktop-file-utils appstream file libcpp-httplib-dev python3)
# The Windows cross-build: MinGW-w64, Qt's host tools (qt6-base-dev, in build), the
# archives' zstd, GoogleTest's sources, Wine to run the program and its tests, Wine's own
# fonts (Tahoma, MS Sans Serif), and the packages whose copyright files are the licences
# shipped beside the DLLs (libqt6core6, libcurl4, mingw-w64-common, gcc-mingw-w64-base).
# scripts/windows-deps.sh, building Qt and libcurl from Debian's sources, needs dpkg-dev too.
# The run by an ordinary user makes that user (passwd), its certificates (openssl) and
# picks a free port (python3). The per-user installer is compiled by wixl (msitools), whose
# wixl-heat lists the program's folder for it; msitools' msiinfo and msibuild change its
# Upgrade row, and its msiextract unpacks the installer for the signatures' check.
# osslsigncode signs the release's files and checks the signatures; unzip unpacks the zip.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64 mingw-w64-common gcc-mingw-w64-base wine64 fonts-wine zstd
                  googletest libqt6core6 libcurl4 ccache dpkg-dev xvfb xdotool x11-utils imagemagick passwd procps
                  openssl python3 wixl osslsigncode msitools unzip)

wanted=("${build_packages[@]}")
for group in "$@"; do
  case "$group" in
    build) ;;
    test) wanted+=("${test_packages[@]}") ;;
    demo) wanted+=("${demo_packages[@]}") ;;
    artwork) wanted+=("${artwork_packages[@]}") ;;
    bench) wanted+=("${bench_packages[@]}") ;;
    package) wanted+=("${package_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -o DPkg::Lock::Timeout=600 -y -q --no-install-recommends "${missing[@]}"
