# A real-window test session under Wine: a private X server with openbox,
# the build folder's Wine prefix, the program started in the background, the
# probe to read its window. Source it with its inputs as arguments, after
# defining a `fail` function (tests/check.sh has one):
#   source wine-session.sh PROBE.exe PREFIX NAME
# PROBE.exe is the probe, PREFIX the Wine prefix, NAME names the session's
# log, PREFIX.aside/NAME.log (wine_session_log). Then:
#   wine_session_start PPI; wine_session_run PROGRAM.exe [ARGS]; probe ...;
#   expect "$(probe focus)" '^focus .*index=3 ' "what it means";
#   wine_session_close; wine_session_stop
# Everything it starts ends with the session, also when a check fails.
if (($# != 3)) || ! declare -F fail >/dev/null; then
    echo "wine-session.sh: source it with PROBE.exe PREFIX NAME, after defining fail" >&2
    return 2
fi
wine_session_probe=$1
wine_session_prefix=$2
wine_session_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$wine_session_scripts/xsession.sh"
source "$wine_session_scripts/wine-prefix.sh"
unset WINEDLLOVERRIDES WINEDEBUG
wine_prefix_env "$wine_session_prefix"
wine_prefix_create
wine_session_log=${wine_session_prefix%/}.aside/$3.log
: >"$wine_session_log"
wine_session_program=
wine_session_clipboard=

trap wine_session_stop EXIT

probe() {
    timeout -k 5 60 wine "$wine_session_probe" --timeout 20 "$@" </dev/null 2>>"$wine_session_log"
}

# Pixels per inch take with a fresh Wine server, and a server left from the
# unit tests has no display: both reasons to begin with none.
wine_session_start() {
    local ppi=${1:-96}
    wine_prefix_ppi "$ppi"
    xsession_start "$ppi"
    # Wine's background programs started away from the test's output (see wine-run.sh).
    wineserver -p10 </dev/null >/dev/null 2>&1 || true
    timeout -k 5 60 wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || fail "Wine does not start"
}

# Starts a Windows program and waits for its window (title: $WINE_SESSION_TITLE, default Form1).
wine_session_run() {
    wine "$@" </dev/null >>"$wine_session_log" 2>&1 &
    wine_session_program=$!
    probe --title "${WINE_SESSION_TITLE:-Form1}" wait >/dev/null ||
        fail "no window ${WINE_SESSION_TITLE:-Form1} from $1 (log: $wine_session_log)"
}

# Closes the window with WM_CLOSE and checks the program's exit code (default 0).
wine_session_close() {
    local want=${1:-0} status=0
    probe close wait-gone >/dev/null || fail "WM_CLOSE does not close the window"
    timeout -k 5 20 tail --pid="$wine_session_program" -f /dev/null || fail "program still running after close"
    wait "$wine_session_program" || status=$?
    wine_session_program=
    [[ $status -eq $want ]] || fail "exit code $status after close, not $want"
}

# Offers FILE's contents on the clipboard, for Ctrl+V: a large WM_SETTEXT
# from another process kills the receiver under Wine.
wine_session_clipboard() {
    wine_session_end_clipboard
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    wine_session_clipboard=$!
    sleep 0.2
}

# Screen coordinates of a point in the window's client area.
wine_session_client_point() {
    local cx cy
    IFS=, read -r cx cy _ < <(probe window | sed -n 's/.* client=\([0-9,]*\) .*/\1/p')
    echo $((cx + $1)) $((cy + $2))
}

wine_session_end_clipboard() {
    if [[ -n $wine_session_clipboard ]]; then kill "$wine_session_clipboard" 2>/dev/null || true; fi
    wine_session_clipboard=
}

# Ends everything the session started. Safe to call twice (a test stops its
# session, then the EXIT trap does), and it never fails the test.
wine_session_stop() {
    wine_session_end_clipboard
    if [[ -n $wine_session_program ]]; then kill "$wine_session_program" 2>/dev/null || true; fi
    wine_session_program=
    wine_prefix_stop
    xsession_stop
}
