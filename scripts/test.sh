#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
unset DISPLAY WAYLAND_DISPLAY
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600
