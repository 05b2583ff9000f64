#!/usr/bin/env bash
# The Wine session the window tests stand on, checked with a plain Win32
# window of known shape: frame at its place (Wine draws it, no window manager
# decoration), pixels per inch from the prefix, the sunken edit edge, focus,
# Tab order with select-all, a click that selects nothing, the message box,
# and exit code 0 on close. Also tests the probe itself.
#   probe_test.sh PROBE.exe TARGET.exe PREFIX
set -euo pipefail
probe_exe=$1 target_exe=$2 prefix=$3
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
source "$scripts/xsession.sh"
source "$scripts/wine-prefix.sh"
unset WINEDLLOVERRIDES WINEDEBUG
wine_prefix_env "$prefix"
wine_prefix_create
log=${prefix%/}.aside/probe_test.log

target=
cleanup() {
    [[ -n $target ]] && kill "$target" 2>/dev/null
    wine_prefix_stop
    xsession_stop
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

probe() {
    timeout -k 5 60 wine "$probe_exe" --timeout 20 "$@" </dev/null 2>>"$log"
}

# expect TEXT EXTENDED-REGEX WHAT
expect() {
    grep -Eq -- "$2" <<<"$1" || { printf '%s\n' "$1" >&2; fail "$3"; }
}

# The pixel per inch setting only takes with a fresh server; a server left
# from the unit tests would also have no display.
run_at() {
    local ppi=$1 out status
    wine_prefix_ppi "$ppi"
    xsession_start "$ppi"
    # Started away from our output, as in wine-run.sh.
    wineserver -p10 </dev/null >/dev/null 2>&1 || true
    timeout -k 5 60 wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || fail "Wine does not start"

    wine "$target_exe" </dev/null >>"$log" 2>&1 &
    target=$!
    probe wait >/dev/null || fail "no window Form1 at $ppi ppi"

    out=$(probe window controls focus selection msgbox)
    expect "$out" '^window .* title=Form1 rect=200,106,530,476 .*show=normal' \
        "frame at 200,106, 530 x 476, Wine's own ($ppi ppi)"
    expect "$out" "^control index=0 .*class=Static .*text=\"ppi=$ppi\"" "the program sees $ppi ppi"
    expect "$out" '^control index=1 .*class=Edit rect=8,28,120,21 .*clientedge=1' \
        "edit at its client position with the sunken edge"
    expect "$out" '^focus .*index=1 .*foreground=1' "focus in the first box at start"
    expect "$out" '^msgbox none' "no message box at start"

    xdotool type --delay 20 abc
    xdotool key Tab
    out=$(probe controls focus selection)
    expect "$out" '^control index=1 .*text=abc$' "typed text read back"
    expect "$out" '^focus .*index=2 ' "Tab moves to the second box"
    expect "$out" '^selection index=2 start=0 end=7$' "Tab selects the whole box"
    xdotool key Tab
    expect "$(probe focus selection)" 'selection index=1 start=0 end=3$' "Tab wraps, selecting all"

    # A click puts the caret where it lands: nothing selected.
    local cx cy
    IFS=, read -r cx cy _ < <(probe window | sed -n 's/.* client=\([0-9,]*\) .*/\1/p')
    xdotool mousemove $((cx + 8 + 100)) $((cy + 56 + 10)) click 1
    sleep 0.3
    out=$(probe focus selection)
    expect "$out" '^focus .*index=2 ' "a click focuses the box"
    expect "$out" '^selection index=2 start=([0-9]+) end=\1$' "a click selects nothing"

    xdotool key F2
    probe wait-msgbox >/dev/null || fail "F2 opens no message box"
    out=$(probe msgbox)
    expect "$out" '^msgbox .*caption="Probe target" text="Hibas bemenet" icon=1 buttons=1 .*owner=form form-enabled=0' \
        "message box: caption, text, stop icon, one button, modal"
    expect "$out" '^msgbox-button id=1 text=OK focused=1' "OK focused in the message box"
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the message box"
    expect "$(probe focus)" '^focus .*index=2 ' "focus back to the box after the message box"

    probe close wait-gone >/dev/null || fail "WM_CLOSE does not close the window"
    status=0
    wait "$target" || status=$?
    target=
    [[ $status -eq 0 ]] || fail "exit code $status after close"

    wine_prefix_stop
    xsession_stop
    echo "ok at $ppi ppi"
}

: >"$log"
run_at 120
run_at 96 # last: the prefix is left at the usual setting
