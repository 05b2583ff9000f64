#!/usr/bin/env bash
# The program in a Wayland session: a headless weston compositor, once with
# XWayland beside it and once alone, and once at scale 2 with XWayland, its
# sharpness measured against a plain Qt program's. Usage:
# wayland_test.sh PROGRAM PLAIN_QT SCREENSHOT_DIR WORK_DIR
# (WORK_DIR, in the build folder, takes everything the session writes)
set -uo pipefail
PROGRAM=$1
PLAIN=$2
SHOTS=$3
source "$(dirname "$0")/../../scripts/private-env.sh"
private_env "$4" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_FONT_DPI XDG_SESSION_TYPE

source "$(dirname "$0")/../check.sh"

runtime=$XDG_RUNTIME_DIR
# weston's XWayland binds its socket in the system's X socket directory but
# does not make it (it crashes without it); the test makes it where a fresh
# system has none, and takes it away again.
socket_dir_made=
if [[ ! -d /tmp/.X11-unix ]]; then
    mkdir -m 1777 /tmp/.X11-unix && socket_dir_made=1
fi
weston --backend=headless-backend.so --socket=tetelek-test --xwayland --width=1280 \
    --height=1024 --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
program=
cleanup() {
    if [[ -n $program ]]; then kill -9 "$program" 2>/dev/null; fi
    kill "$compositor" 2>/dev/null
    wait "$compositor" 2>/dev/null
    if [[ -n $socket_dir_made ]]; then rmdir /tmp/.X11-unix 2>/dev/null; fi
    return 0
}
trap cleanup EXIT
for _ in $(seq 100); do
    [[ -S $runtime/tetelek-test ]] && grep -q 'xserver listening on display' "$runtime/weston.log" && break
    sleep 0.1
done
display=$(grep -o 'listening on display :[0-9]*' "$runtime/weston.log" | awk '{print $4}')
[[ -n $display ]] || { echo "FAIL weston with XWayland did not start"; cat "$runtime/weston.log"; exit 1; }

# Waits up to 20 s for a window titled Form1 on the X display; prints its id.
x11_window() {
    local id
    for _ in $(seq 200); do
        id=$(DISPLAY=$display xdotool search --name '^Form1$' 2>/dev/null | head -n1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        kill -0 "$program" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Ends the program with SIGTERM and gives its exit code; killed after 15 s.
end_program() {
    kill -TERM "$program" 2>/dev/null
    # A headless compositor on a busy machine can hold the end up for a few
    # seconds; a program that ignored the signal would still be killed.
    for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$program" 2>/dev/null && { wait "$program" 2>/dev/null; program=; return 124; }
    wait "$program"
    local status=$?
    program=
    return $status
}

# With XWayland there: an X11 window, at the designed size, from a GNOME-like
# session without a word on standard error.
DISPLAY=$display WAYLAND_DISPLAY=tetelek-test XDG_CURRENT_DESKTOP=GNOME "$PROGRAM" \
    2>"$runtime/x11.err" &
program=$!
window=$(x11_window) || window=""
check "with XWayland: an X11 window" "${window:+yes}" "yes"
if [[ -n $window ]]; then
    size=$(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {print w "x" $2}')
    # weston's own X window manager draws no frame of its own on it and
    # chooses its place; the size is the designed outer size.
    check "with XWayland: sized 530x476" "$size" "530x476"
fi
end_program
check "with XWayland: ends with 0 on SIGTERM" "$?" "0"
check "with XWayland: nothing on standard error" "$(cat "$runtime/x11.err")" ""

# Wayland alone: a native Wayland window titled Form1, and a clean end.
WAYLAND_DISPLAY=tetelek-test WAYLAND_DEBUG=client "$PROGRAM" 2>"$runtime/wayland.err" &
program=$!
for _ in $(seq 200); do
    grep -q 'xdg_toplevel@[0-9]*.set_title("Form1")' "$runtime/wayland.err" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
check "Wayland alone: a native window titled Form1" \
    "$(grep -c 'xdg_toplevel@[0-9]*.set_title("Form1")' "$runtime/wayland.err")" "[1-9][0-9]*"
end_program
check "Wayland alone: ends with 0 on SIGTERM" "$?" "0"

# A DISPLAY that names no X server beside a working Wayland display: the
# program falls back to a native Wayland window.
DISPLAY=:199 WAYLAND_DISPLAY=tetelek-test WAYLAND_DEBUG=client "$PROGRAM" \
    2>"$runtime/fallback.err" &
program=$!
for _ in $(seq 200); do
    grep -q 'xdg_toplevel@[0-9]*.set_title("Form1")' "$runtime/fallback.err" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
check "DISPLAY naming no server: a native Wayland window" \
    "$(grep -c 'xdg_toplevel@[0-9]*.set_title("Form1")' "$runtime/fallback.err")" "[1-9][0-9]*"
end_program
check "DISPLAY naming no server: ends with 0 on SIGTERM" "$?" "0"

# ---- A Wayland desktop at scale 2 with XWayland: drawn at the screen's pixels ----
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
# White, with no panel: the screenshot holds the window alone.
printf '[shell]\nbackground-color=0xffffffff\npanel-position=none\n' >"$runtime/weston.ini"
weston --config="$runtime/weston.ini" --backend=headless-backend.so --use-pixman --scale=2 \
    --debug --socket=tetelek-scaled --xwayland --width=1280 --height=1024 --idle-time=0 \
    >"$runtime/weston-scaled.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    [[ -S $runtime/tetelek-scaled ]] && grep -q 'xserver listening on display' "$runtime/weston-scaled.log" && break
    sleep 0.1
done
display=$(grep -o 'listening on display :[0-9]*' "$runtime/weston-scaled.log" | awk '{print $4}')
[[ -n $display ]] || { echo "FAIL weston at scale 2 with XWayland did not start"; exit 1; }
# The edge contrast of a window's content: among horizontal neighbours
# inside the window (its frame and title bar left out) whose grey differs
# by more than 24 of 255, the difference that a tenth of them reach. Sharp
# text has full-contrast edges; text the compositor enlarged has them halved.
sharpness() {
    local box w h x y
    box=$(convert "$1" -bordercolor white -border 1 -fuzz 2% -trim -format '%w %h %X %Y' info:)
    read -r w h x y <<<"${box//+/}"
    convert "$1" -crop "$((w - 80))x$((h - 160))+$((x + 40))+$((y + 120))" +repage -colorspace gray \
        \( +clone -roll +1+0 \) -compose difference -composite -crop +1+0 +repage -depth 8 \
        -format %c histogram:info: |
        awk '{n = $1 + 0; v = $NF; gsub(/[^0-9]/, "", v); v += 0; if (v > 24) {c[v] += n; t += n}}
             END {s = 0; for (v = 255; v >= 0; v--) {s += c[v]; if (s >= t * 0.1) {print v; exit}}}'
}
# Starts $2... in the GNOME-like session, waits for its window (titled $1)
# and takes a screenshot of the whole screen into $runtime/$3.png.
scaled_shot() {
    local title=$1 name=$3 _
    env DISPLAY="$display" WAYLAND_DISPLAY=tetelek-scaled XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=GNOME WAYLAND_DEBUG=client "$2" "${@:4}" 2>"$runtime/$name.err" &
    program=$!
    for _ in $(seq 200); do
        grep -q "set_title(\"$title\")" "$runtime/$name.err" && break
        DISPLAY=$display xdotool search --name "^$title\$" >/dev/null 2>&1 && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    sleep 1 # drawn
    (cd "$runtime" && rm -f wayland-screenshot*.png &&
        WAYLAND_DISPLAY=tetelek-scaled weston-screenshooter >/dev/null 2>&1 &&
        mv wayland-screenshot*.png "$name.png")
    end_program
}
scaled_shot Form1 "$PROGRAM" scaled-ours
check "scale 2 with XWayland: a native Wayland window" \
    "$(grep -c 'xdg_toplevel@[0-9]*.set_title("Form1")' "$runtime/scaled-ours.err")" "[1-9][0-9]*"
scaled_shot plain "$PLAIN" scaled-plain text
QT_QPA_PLATFORM=xcb scaled_shot Form1 "$PROGRAM" scaled-x11
ours=$(sharpness "$runtime/scaled-ours.png")
plain=$(sharpness "$runtime/scaled-plain.png")
x11=$(sharpness "$runtime/scaled-x11.png")
echo "     edge contrast at scale 2: ours $ours, a plain Qt window $plain, ours through XWayland $x11"
check "scale 2: as sharp as a plain Qt window (within a tenth)" \
    "$((${ours:-0} * 10 >= ${plain:-1} * 9))" 1
check "and the figure tells: the window through XWayland is blurred" \
    "$((${x11:-255} * 10 < ${plain:-0} * 7))" 1
mkdir -p "$SHOTS" && cp "$runtime"/scaled-{ours,plain,x11}.png "$SHOTS/"

# Neither answers: one line naming both displays, exit code 1.
output=$(DISPLAY=:199 WAYLAND_DISPLAY=no-such-display "$PROGRAM" 2>&1)
check "no display answers: exit code 1" "$?" "1"
check "no display answers: one line naming both" "$output" \
    "tetelek: cannot connect to a display: no X server answers at DISPLAY=:199, no Wayland compositor answers at WAYLAND_DISPLAY=no-such-display"

checks_done
