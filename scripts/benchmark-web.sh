#!/usr/bin/env bash
# The page for web browsers beside a plain hand-written HTML page with the
# same window (bench/web/plain.html.in), in Chromium and Firefox ESR (or the
# engines named): time to ready on a first opening in a new browser context
# and in one tab, a command's round trip, a megabyte in a box, the pages'
# sizes. On demand, not part of the suite; builds the web preset.
#   scripts/benchmark-web.sh [chromium|firefox...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-web
work=$build/bench
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 # Debian's, for Emscripten
export FONTCONFIG_FILE=$root/tests/fonts.conf # the faces the tests see
export PYTHONDONTWRITEBYTECODE=1                # no __pycache__ in the source tree

cd "$root"
[[ -f $build/CMakeCache.txt ]] || cmake --preset web >/dev/null
cmake --build --preset web --target tetelek >/dev/null
mkdir -p "$work"
/usr/bin/python3 app/web/make_page.py bench/web/plain.html.in "$work/plain.html" \
    app/icons/tetelek-32.png /usr/share/fonts/truetype/lato/Lato-Regular.ttf
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 bench/web/benchmark.py "$build/tetelek.html" "$work/plain.html" "$work" "$@"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
