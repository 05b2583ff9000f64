#!/usr/bin/env bash
# Installs what is missing, builds the program (no tests), and starts it.
# Without a display it runs the program on a private X server and saves a
# screenshot instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_for run
setup_as_tree_owner "$@"
cmake --preset program >/dev/null
cmake --build --preset program

if ! setup_headless; then
    exec "$BUILD_DIR/app/tetelek"
fi

# The throwaway session writes its logs, caches and runtime files in the
# build folder, not in the home or /tmp.
source "$ROOT/scripts/private-env.sh"
private_env "$BUILD_DIR/run-session"
source "$ROOT/scripts/xsession.sh"
trap xsession_stop EXIT
xsession_start
"$BUILD_DIR/app/tetelek" &
program=$!
window=$(xsession_wait_window Form1) || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5
mkdir -p "$ROOT/screenshots"
shot="$ROOT/screenshots/tetelek.png"
import -window root -crop 700x560+150+70 +repage "$shot"
kill -TERM "$program"
wait "$program" || true
echo "No display here: tetelek ran on a virtual X server. Screenshot: $shot"
