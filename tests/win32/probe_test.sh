#!/usr/bin/env bash
# The Wine session the window tests stand on, checked with a plain Win32
# window of known shape: frame at its place (Wine draws it, no window manager
# decoration), pixels per inch and fonts from the prefix, the sunken edit
# edge, focus, Tab order with select-all, a click that selects nothing, a
# large paste through the clipboard, the message box, and exit code 0 on
# close. Also tests the probe itself.
#   probe_test.sh PROBE.exe TARGET.exe PREFIX
set -euo pipefail
probe_exe=$1 target_exe=$2 prefix=$3
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" "$probe_exe" "$prefix" probe_test

run_at() {
    local ppi=$1 out
    wine_session_start "$ppi"
    wine_session_run "$target_exe"

    out=$(probe window controls focus selection msgbox)
    expect "$out" '^window .* title=Form1 rect=200,106,530,476 .*show=normal' \
        "frame at 200,106, 530 x 476, Wine's own ($ppi ppi)"
    expect "$out" "^control index=0 .*class=Static .*text=\"ppi=$ppi\"" "the program sees $ppi ppi"
    expect "$out" '^control index=1 .*class=Static .*text="font=MS Sans Serif"' \
        "the prefix has MS Sans Serif"
    expect "$out" '^control index=2 .*class=Edit rect=8,28,120,21 .*clientedge=1' \
        "edit at its client position with the sunken edge"
    expect "$out" '^focus .*index=2 .*foreground=1' "focus in the first box at start"
    expect "$out" '^msgbox none' "no message box at start"

    xdotool type --delay 20 abc
    xdotool key Tab
    out=$(probe controls focus selection)
    expect "$out" '^control index=2 .*text=abc$' "typed text read back"
    expect "$out" '^focus .*index=3 ' "Tab moves to the second box"
    expect "$out" '^selection index=3 start=0 end=7$' "Tab selects the whole box"
    xdotool key Tab
    expect "$(probe focus selection)" 'selection index=2 start=0 end=3$' "Tab wraps, selecting all"

    # A click puts the caret where it lands: nothing selected.
    xdotool mousemove $(wine_session_client_point $((8 + 100)) $((56 + 10))) click 1
    sleep 0.3
    out=$(probe focus selection)
    expect "$out" '^focus .*index=3 ' "a click focuses the box"
    expect "$out" '^selection index=3 start=([0-9]+) end=\1$' "a click selects nothing"

    xdotool key F2
    probe wait-msgbox >/dev/null || fail "F2 opens no message box"
    out=$(probe msgbox)
    expect "$out" '^msgbox .*caption="Probe target" text="Hibas bemenet" icon=1 buttons=1 .*owner=form form-enabled=0' \
        "message box: caption, text, stop icon, one button, modal"
    expect "$out" '^msgbox-button id=1 text=OK focused=1' "OK focused in the message box"
    xdotool key Return
    probe wait-no-msgbox >/dev/null || fail "Enter does not close the message box"
    expect "$(probe focus)" '^focus .*index=3 ' "focus back to the box after the message box"

    # 40 000 digits pasted: a plain edit control keeps its default limit of 30 000.
    head -c 40000 /dev/zero | tr '\0' 7 >"$prefix.aside/paste.txt"
    wine_session_clipboard "$prefix.aside/paste.txt"
    xdotool key ctrl+a ctrl+v
    sleep 0.5
    expect "$(probe --max-text 5 controls)" '^control index=3 .*length=30000 text=77777$' \
        "a paste through the clipboard, cut at the edit's default limit"

    wine_session_close 0
    wine_session_stop
    echo "ok at $ppi ppi"
}

run_at 120
run_at 96 # last: the prefix is left at the usual setting
