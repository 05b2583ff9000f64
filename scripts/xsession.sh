#!/usr/bin/env bash
# A private X server with a window manager, for running the program where
# there is no display. Source it, then: xsession_start [dpi [no-wm]]; ...;
# xsession_stop

xsession_start() {
    local dpi=${1:-96} n= number
    XSESSION_WM=
    # The server makes its socket directory where the system has none; the
    # session then takes it away again.
    [[ -d /tmp/.X11-unix ]] && XSESSION_SOCKET_DIR_MADE= || XSESSION_SOCKET_DIR_MADE=1
    # The server picks a free display itself and tells which: two sessions
    # starting at once must not end up sharing one.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi "$dpi" -nolisten tcp -noreset \
        3>"$number" >/dev/null 2>&1 &
    XSESSION_XVFB=$!
    for _ in $(seq 100); do
        n=$(<"$number")
        [[ $n == *[0-9] ]] && break
        sleep 0.1
    done
    rm -f "$number"
    [[ $n =~ ^[0-9]+$ ]] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; return 1; }
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    [[ ${2:-} == no-wm ]] || xsession_start_wm
}

# Starts the window manager in the running session (xsession_start does,
# unless told no-wm).
xsession_start_wm() {
    openbox --sm-disable >/dev/null 2>&1 &
    XSESSION_WM=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

# Stops the session's own server and window manager. Safe to call twice and
# from an EXIT trap under `set -e`: cleaning up never fails a test.
xsession_stop() {
    if [[ -n ${XSESSION_WM:-}${XSESSION_XVFB:-} ]]; then
        kill ${XSESSION_WM:-} ${XSESSION_XVFB:-} 2>/dev/null || true
        wait ${XSESSION_WM:-} ${XSESSION_XVFB:-} 2>/dev/null || true
    fi
    # A server that was killed outright leaves its lock and socket behind.
    if [[ -n ${XSESSION_XVFB:-} && -n ${DISPLAY:-} ]]; then
        rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}" || true
    fi
    if [[ -n ${XSESSION_SOCKET_DIR_MADE:-} ]]; then
        rmdir /tmp/.X11-unix 2>/dev/null || true # another server may use it now
    fi
    XSESSION_WM= XSESSION_XVFB= XSESSION_SOCKET_DIR_MADE=
    return 0
}

# Prints the id of the first window titled $1, waiting up to twenty seconds
# (a sanitizer build on a busy machine is slow to start).
xsession_wait_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
