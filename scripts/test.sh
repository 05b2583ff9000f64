#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless: once
# as built for use, once more under AddressSanitizer and UBSan (all but the
# package, which is built from the release build only); then the Windows
# build, cross-compiled, its tests under Wine; then the page for web
# browsers, its tests under Node and in headless Chromium. Each leg is a
# CMake workflow (configure, build, test): `cmake --workflow --preset
# release` runs one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_for test
setup_as_tree_owner "$@"
unset DISPLAY WAYLAND_DISPLAY

status=0
for leg in release sanitize windows web; do
    cmake --workflow --preset "$leg" || status=1
done
exit $status
