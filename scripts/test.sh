#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless: once
# as built for use, once more under AddressSanitizer and UBSan.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
unset DISPLAY WAYLAND_DISPLAY

status=0
(cd "$BUILD_DIR" && ctest --output-on-failure --timeout 600) || status=1

SANITIZE_DIR=$ROOT/build-sanitize
cmake -S "$ROOT" -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTETELEK_SANITIZE=ON >/dev/null
cmake --build "$SANITIZE_DIR"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The package is built from the plain build only.
(cd "$SANITIZE_DIR" && ctest --output-on-failure --timeout 600 -E debian_package) || status=1

exit $status
