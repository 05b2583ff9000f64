#!/usr/bin/env bash
# A seeded torture of the page in headless Chromium: real key and mouse
# input, hostile text, zoom, each step checked against a model of the
# program (bench/web/torture.py). On demand, not part of the suite.
#   scripts/torture-web.sh [PAGE] [--seed N] [--steps N] [--verbose]
# Without PAGE it builds the web preset and tortures build-web/tetelek.html.
# The browser's files go to torture/ beside the page.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 # Debian's, for Emscripten
export FONTCONFIG_FILE=$root/tests/fonts.conf # the faces the tests see
export PYTHONDONTWRITEBYTECODE=1                # no __pycache__ in the source tree

if [[ $# -gt 0 && $1 != -* ]]; then
    page=$1
    shift
else
    cd "$root"
    [[ -f build-web/CMakeCache.txt ]] || cmake --preset web >/dev/null
    cmake --build --preset web --target tetelek >/dev/null
    page=$root/build-web/tetelek.html
fi
exec /usr/bin/python3 "$root/bench/web/torture.py" "$page" "$@"
