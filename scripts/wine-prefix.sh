#!/usr/bin/env bash
# A private Wine prefix for running and testing the Windows build, kept in
# the build folder, never in ~/.wine. Works as root with no display.
#
# Run:    scripts/wine-prefix.sh PREFIX [PPI]   creates PREFIX if needed, sets
#                                               the pixels per inch (96, 120, 144)
#                                               and stops the Wine server.
# Source: wine_prefix_env PREFIX; wine_prefix_create; wine_prefix_ppi 120;
#         wine ...; wine_prefix_stop
#
# Every wait is bounded. The Wine server's socket folder, menus and caches
# go below the prefix's folder too, so nothing is left outside it.

# Exports what every Wine run in PREFIX needs.
wine_prefix_env() {
    local prefix=$1
    [[ $prefix == /* ]] || prefix=$PWD/$prefix
    export WINEPREFIX=$prefix WINEARCH=win64
    # Wine takes Unix file names in the locale's encoding, and its own
    # language from the locale: UTF-8 and English whatever the caller's (none
    # in a minimal root), so that a program with an accented name starts.
    export LC_ALL=C.UTF-8
    unset LANGUAGE
    export WINEDEBUG=${WINEDEBUG:--all}
    # No desktop menus, no prompts for Mono or Gecko.
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
    local aside=${prefix%/}.aside
    export TMPDIR=$aside/tmp XDG_DATA_HOME=$aside/share XDG_CONFIG_HOME=$aside/config \
        XDG_CACHE_HOME=$aside/cache
    mkdir -p "$TMPDIR"
}

# Runs a Wine command for at most $1 seconds, quietly.
wine_prefix_bounded() {
    local seconds=$1
    shift
    timeout -k 5 "$seconds" "$@" </dev/null >/dev/null 2>&1
}

# Creates the prefix once: boot, fonts, registry. Safe to call from several
# processes at once (the first creates, the others wait for it).
wine_prefix_create() {
    [[ -f $WINEPREFIX/.tetelek-ready ]] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock -w 600 9 || { echo "wine-prefix: lock on $WINEPREFIX not had" >&2; exit 1; }
        [[ -f $WINEPREFIX/.tetelek-ready ]] && exit 0
        rm -rf "$WINEPREFIX"
        wine_prefix_bounded 300 wineboot --init ||
            { echo "wine-prefix: wineboot failed in $WINEPREFIX" >&2; exit 1; }
        wine_prefix_bounded 60 wineserver -w
        # Debian's Wine does not look in its own fonts folder: without these,
        # MS Sans Serif and the system faces fall back to a larger sans.
        cp -f /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
        local reg=$WINEPREFIX/tetelek.reg
        cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:00000060
REG
        wine_prefix_bounded 60 wine reg import "$(winepath_of "$reg")" ||
            { echo "wine-prefix: registry import failed" >&2; exit 1; }
        wine_prefix_stop
        grep -q '"ThemeActive"="0"' "$WINEPREFIX/user.reg" ||
            { echo "wine-prefix: settings not saved in $WINEPREFIX" >&2; exit 1; }
        touch "$WINEPREFIX/.tetelek-ready"
    ) 9>"${WINEPREFIX%/}.lock"
}

# A Unix path as the prefix's Z: drive sees it.
winepath_of() {
    echo "Z:${1//\//\\}"
}

# Sets the pixels per inch that programs in the prefix see from their next start.
wine_prefix_ppi() {
    local ppi=$1
    case $ppi in 96 | 120 | 144) ;; *) echo "wine-prefix: ppi $ppi is not 96, 120 or 144" >&2; return 1 ;; esac
    local expected attempt
    expected=$(printf '"LogPixels"=dword:%08x' "$ppi")
    for attempt in 1 2 3; do
        # A server still busy from the last session can keep reg from
        # answering: each try starts afresh, and the stop writes the registry
        # out (Wine reads LogPixels when its server starts).
        wine_prefix_stop
        wine_prefix_bounded 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
            /t REG_DWORD /d "$ppi" /f
        wine_prefix_stop
        awk -v want="$expected" '/^\[/ { desktop = ($0 ~ /^\[Control Panel\\\\Desktop\]/) }
            desktop && $0 == want { found = 1 } END { exit !found }' "$WINEPREFIX/user.reg" &&
            return 0
    done
    echo "wine-prefix: LogPixels not set" >&2
    return 1
}

# Ends the prefix's Wine server and every program it runs.
wine_prefix_stop() {
    timeout -k 5 30 wineserver -k >/dev/null 2>&1 || true
    timeout -k 5 30 wineserver -w >/dev/null 2>&1 || true
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    [[ $# -ge 1 ]] || { echo "usage: $0 PREFIX [96|120|144]" >&2; exit 2; }
    wine_prefix_env "$1"
    wine_prefix_create
    if [[ $# -ge 2 ]]; then wine_prefix_ppi "$2"; fi
    wine_prefix_stop
fi
