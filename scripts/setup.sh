#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for starting the program
# (RUN_PACKAGES, and HEADLESS_PACKAGES where there is no display) or for the
# whole suite, its Windows and web legs included (all three lists):
#   scripts/setup.sh run|test
# Sourced by run.sh and test.sh:
#   source setup.sh; setup_for run; setup_as_tree_owner "$@"
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SETUP_CALLER=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
BUILD_DIR=$ROOT/build # the release and program presets'

# Building and starting the program.
RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config dpkg-dev # dpkg-dev: the distribution's hardening flags
    qt6-base-dev libgl-dev libxcb1-dev
    libwayland-dev # a Wayland desktop's scale, asked before Qt chooses its platform
    qt6-wayland # a native Wayland window where there is no XWayland
    fonts-lato  # the window's font
)
# The headless run: a private X server, a window manager, a screenshot.
HEADLESS_PACKAGES=(xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick)
# Everything else the suite needs.
TEST_PACKAGES=(
    libgtest-dev
    fonts-dejavu-core # with Lato, the only faces the tests see (tests/fonts.conf)
    # packaging and its checks
    file desktop-file-utils lintian appstream appstream-compose man-db binutils gzip
    # the real-window tests beyond the headless run
    xclip wmctrl
    # a Wayland session, as on Debian's default desktop, for the Wayland test
    weston xwayland qt6-gtk-platformtheme
    # a screen reader's view of the edit boxes: the accessibility bus and AT-SPI
    dbus-daemon at-spi2-core python3-pyatspi
    # measuring: system calls of the idle program
    strace time valgrind
    # the Windows build: cross compiler, GoogleTest's sources, Wine (64-bit
    # alone: no i386 architecture needed), its fonts, and the installer maker
    g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine nsis
    icoutils unzip # MAINICON made from the PNGs; the resources and the zip checked
    # (the installer's pictures come from imagemagick, in HEADLESS_PACKAGES)
    locales # the definitions a Hungarian locale of the test's own is made from
    # the page for web browsers: Emscripten, the window's font subset into
    # it, and the page's tests in three engines: headless Chromium through
    # its driver, Firefox ESR over WebDriver BiDi (python3-trio-websocket)
    # and WebKitGTK through its driver, both on the private X server of
    # HEADLESS_PACKAGES (xvfb, openbox, xdotool, xclip above)
    emscripten python3-fonttools chromium chromium-driver python3-selenium
    python3-trio-websocket firefox-esr webkit2gtk-driver
)

# Installs those of the given packages that are missing (as root), or says
# what to run as root and stops.
setup_install() {
    local package missing=() install_line
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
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
}

# Where there is no display, the run command starts a private X server.
setup_headless() { [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; }

# Installs what the run or the test command needs.
setup_for() {
    case $1 in
        run) if setup_headless; then setup_install "${RUN_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"
             else setup_install "${RUN_PACKAGES[@]}"; fi ;;
        test) setup_install "${RUN_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}" ;;
    esac
}

# Root installs, and leaves the rest (building, the screenshot, the tests) to
# the tree's owner: run as root in a user's tree, the caller starts again as
# that user, so that the user's next run can write all it finds there. A
# tree whose owner has no account here stays root's.
setup_as_tree_owner() {
    local uid account home gid
    [[ $(id -u) -eq 0 ]] || return 0
    uid=$(stat -c %u "$ROOT")
    ((uid != 0)) || return 0
    account=$(getent passwd "$uid") || return 0
    IFS=: read -r account _ _ gid _ home _ <<<"$account"
    echo "Building and running as $account, the owner of $ROOT"
    # What an earlier run as root left there goes back to the owner.
    find "$ROOT" -xdev -user 0 -exec chown -h "$uid:$gid" {} +
    if [[ -d /run/user/$uid ]]; then
        export XDG_RUNTIME_DIR=/run/user/$uid
    else
        unset XDG_RUNTIME_DIR
    fi
    exec setpriv --reuid="$uid" --regid="$gid" --init-groups \
        env HOME="$home" USER="$account" LOGNAME="$account" bash "$SETUP_CALLER" "$@"
}

cd "$ROOT"

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    case ${1:-} in
        run | test) setup_for "$1" ;;
        *) echo "usage: $0 run|test   (installs what the run or the test command needs)" >&2; exit 2 ;;
    esac
fi
