#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless: once
# as built for use, once more under AddressSanitizer and UBSan (all but the
# package, which is built from the release build only); then the Windows
# build, cross-compiled, its tests under Wine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
unset DISPLAY WAYLAND_DISPLAY

status=0
ctest --preset release || status=1

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize || status=1

cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows || status=1

exit $status
