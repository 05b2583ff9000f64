#!/usr/bin/env bash
# Runs a Windows program under Wine in the build folder's test prefix, with
# its exit status. CTest's cross-compiling emulator for the windows preset.
#   wine-run.sh [--prefix PREFIX] PROGRAM.exe [ARGUMENTS...]
# The prefix: --prefix, else $TETELEK_WINEPREFIX.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"

prefix=${TETELEK_WINEPREFIX:-}
if [[ ${1:-} == --prefix ]]; then
    prefix=$2
    shift 2
fi
[[ -n $prefix && $# -ge 1 ]] || { echo "usage: $0 [--prefix PREFIX] PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

wine_prefix_env "$prefix"
wine_prefix_create
# Wine's server and its background programs (services, devices, explorer)
# outlive the program: started along with it they would hold its output open
# and keep CTest waiting until they end. Start them here, away from it; the
# server ends ten seconds after the last program.
if wineserver -p10 </dev/null >/dev/null 2>&1; then # else one runs already
    wine_prefix_bounded 120 wine cmd.exe /c exit ||
        { echo "wine-run: Wine does not start in $WINEPREFIX" >&2; exit 1; }
fi
exec wine "$@"
