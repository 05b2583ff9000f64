#!/usr/bin/env bash
# The private X session every real-window test stands on ends cleanly: a test
# stops it, its EXIT trap stops it again, under `set -e`, also where the
# session made the system's X socket folder (a machine where no X server has
# run since boot). Nothing left running, and the test's own result stands.
set -uo pipefail
SCRIPTS=$(cd "$(dirname "$0")/../../scripts" && pwd)

source "$(dirname "$0")/../check.sh"

# Runs a test body that ends with exit code $1; prints the server's pid.
session_ending_with() {
    bash -c '
        set -euo pipefail
        source "$1/xsession.sh"
        trap xsession_stop EXIT
        xsession_start 96 no-wm
        XSESSION_SOCKET_DIR_MADE=1 # as on a fresh machine
        echo "$XSESSION_XVFB"
        xsession_stop
        exit "$2"' _ "$SCRIPTS" "$1"
}

for want in 0 3; do
    status=0
    server=$(session_ending_with "$want") || status=$?
    check "a test ending with $want, its session stopped twice, exits $want" "$status" "$want"
    check "its X server is gone" "$(kill -0 "$server" 2>/dev/null && echo running || echo gone)" gone
done
checks_done
