#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Sourced by run.sh and test.sh.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=$ROOT/build # the release preset's

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libxcb1-dev libgtest-dev
    fonts-lato
    # packaging and its checks
    dpkg-dev file desktop-file-utils lintian appstream appstream-compose man-db binutils gzip
    # a real X session for the window tests and the headless run
    xvfb xauth openbox xdotool xclip wmctrl x11-utils x11-xserver-utils imagemagick
    # a Wayland session, as on Debian's default desktop, for the Wayland test
    weston xwayland qt6-wayland qt6-gtk-platformtheme
    # a screen reader's view of the edit boxes: the accessibility bus and AT-SPI
    dbus-daemon at-spi2-core python3-pyatspi
    # measuring: system calls of the idle program
    strace time valgrind
    # the Windows build: cross compiler, GoogleTest's sources, Wine (64-bit
    # alone: no i386 architecture needed), its fonts, and the installer maker
    g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine nsis
    icoutils unzip # MAINICON made from the PNGs; the resources and the zip checked
)

missing=()
for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

if ((${#missing[@]})); then
    install_line="apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get update && $install_line" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    $install_line -qq </dev/null
fi

cd "$ROOT"
cmake --preset release >/dev/null
cmake --build --preset release
