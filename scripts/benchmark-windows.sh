#!/usr/bin/env bash
# The Windows build under Wine, beside a bare Win32 window with the same 13
# labels, 13 boxes and menu (bench/win32/): start-up to the mapped window,
# resident memory, idle CPU with the focus in a box, and the time a paste of
# digits takes in a box. Prints figures and ratios; judges nothing. Runs on a
# private X server with openbox, in the build folder's Wine prefix; ends
# everything it starts (programs, Wine's server, the X server) on any exit.
#   scripts/benchmark-windows.sh [BUILD_FOLDER]      (default build-windows/)
# Settings: RUNS=5 (start-ups: 2 x RUNS each), IDLE_RUNS=3, IDLE_SECONDS=10,
#   PASTE_SIZES="131072 1048576" (tetelek.exe), BARE_PASTE_SIZES=131072,
#   PASTE_LIMIT=120 (seconds a paste may take before it is reported as over).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$ROOT/build-windows}")
RUNS=${RUNS:-5}
IDLE_RUNS=${IDLE_RUNS:-3}
IDLE_SECONDS=${IDLE_SECONDS:-10}
PASTE_SIZES=${PASTE_SIZES:-131072 1048576}
BARE_PASTE_SIZES=${BARE_PASTE_SIZES:-131072}
PASTE_LIMIT=${PASTE_LIMIT:-120}

[[ -f $build/CMakeCache.txt ]] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target tetelek bare_window probe >/dev/null
tetelek=$build/app/windows/tetelek.exe
bare=$build/bench/win32/bare_window.exe
probe_exe=$build/tests/win32/probe.exe
prefix=$build/wineprefix

tmp=$(mktemp -d)
fail() { echo "benchmark-windows: $*" >&2; exit 1; }
source "$ROOT/scripts/wine-session.sh" "$probe_exe" "$prefix" benchmark-windows # its EXIT trap is replaced below
# A program that outlives a bounded wait is still busy: kill it outright.
end_program() {
    [[ -n $wine_session_program ]] || return 0
    kill "$wine_session_program" 2>/dev/null || true
    timeout 10 tail --pid="$wine_session_program" -f /dev/null 2>/dev/null ||
        kill -KILL "$wine_session_program" 2>/dev/null || true
    wait "$wine_session_program" 2>/dev/null || true
    wine_session_program=
}
cleanup() {
    end_program
    wine_session_stop # the clipboard's xclip, wineserver -k, Xvfb and openbox
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

wine_session_start 96
# Wine's server and its background programs stay up between the runs, so
# that no start pays for them; a minute after the last program they end
# even if this script were killed outright.
wine_prefix_stop
wineserver -p60 </dev/null >/dev/null 2>&1 || true
timeout -k 5 60 wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || fail "Wine does not start"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v t="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.3f", t / b; else printf "n/a"}'; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; } # utime + stime
status_kib() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# This prefix's Wine server: a process named wineserver(64) with our WINEPREFIX.
wineserver_pid() {
    local dir
    for dir in /proc/[0-9]*; do
        [[ $(cat "$dir/comm" 2>/dev/null) == wineserver* ]] || continue # wineserver64 too
        tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            { echo "${dir#/proc/}"; return 0; }
    done
    return 1
}

# Starts PROGRAM and sets startup_ms to the milliseconds from the start to
# its visible window titled Form1, as X sees it, and startup_cpu_ms to the
# CPU time the process had spent by then (less moved by a busy machine).
# `wine` becomes the program's process (its name the executable's), so $! is
# the Windows program itself.
start_program() {
    local start window=
    start=$(now_ms)
    wine "$1" </dev/null >>"$wine_session_log" 2>&1 &
    wine_session_program=$!
    while (($(now_ms) - start < 60000)); do
        window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1) || true
        [[ -n $window ]] && break
        sleep 0.01
    done
    [[ -n $window ]] || fail "no window from $1 within 60 s (log: $wine_session_log)"
    startup_ms=$(($(now_ms) - start))
    startup_cpu_ms=$(($(ticks "$wine_session_program") * 1000 / hz))
}

# One start of PROGRAM: wall and CPU ms to the mapped window, then VmRSS and
# VmHWM (KiB) a second later, when it has drawn itself.
startup_once() {
    start_program "$1"
    sleep 1
    echo "$startup_ms $startup_cpu_ms $(status_kib "$wine_session_program" VmRSS) $(status_kib "$wine_session_program" VmHWM)"
    wine_session_close 0
}

{
    echo "Machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start;"
    echo "  $(wine --version), Xvfb at 96 ppi with openbox, prefix $prefix"
} >"$tmp/conditions"

: >"$tmp/t"
: >"$tmp/b"
# The first start of each warms the caches and is not counted; then
# interleaved (ABBA), so that any drift of the machine hits both alike.
startup_once "$tetelek" >/dev/null
startup_once "$bare" >/dev/null
for ((k = 0; k < RUNS; k++)); do
    startup_once "$tetelek" >>"$tmp/t"
    startup_once "$bare" >>"$tmp/b"
    startup_once "$bare" >>"$tmp/b"
    startup_once "$tetelek" >>"$tmp/t"
done

printf '\nUnder Wine: start-up to the mapped window (wall and CPU time of the process)\n'
printf 'and resident memory a second later, median of %d runs each\n' $((2 * RUNS))
printf '%-20s %12s %12s %12s %12s\n' "" "wall ms" "CPU ms" "VmRSS KiB" "VmHWM KiB"
for who in t b; do
    name=$([[ $who == t ]] && echo tetelek.exe || echo "bare Win32 window")
    printf '%-20s %12s %12s %12s %12s\n' "$name" "$(cut -d' ' -f1 "$tmp/$who" | median)" \
        "$(cut -d' ' -f2 "$tmp/$who" | median)" "$(cut -d' ' -f3 "$tmp/$who" | median)" \
        "$(cut -d' ' -f4 "$tmp/$who" | median)"
done
declare -a r
for col in 1 2 3 4; do
    r[col]=$(ratio "$(cut -d' ' -f$col "$tmp/t" | median)" "$(cut -d' ' -f$col "$tmp/b" | median)")
done
printf '%-20s %12s %12s %12s %12s\n' "ratio" "${r[1]}" "${r[2]}" "${r[3]}" "${r[4]}"
printf 'wall ms, every run, sorted: tetelek.exe %s; bare %s\n' \
    "$(cut -d' ' -f1 "$tmp/t" | sort -n | xargs)" "$(cut -d' ' -f1 "$tmp/b" | sort -n | xargs)"
printf 'CPU ms, every run, sorted: tetelek.exe %s; bare %s\n' \
    "$(cut -d' ' -f2 "$tmp/t" | sort -n | xargs)" "$(cut -d' ' -f2 "$tmp/b" | sort -n | xargs)"
# Code and data, as the build folder's files still carry their symbols.
image_kib() { x86_64-w64-mingw32-size "$1" | awk 'NR == 2 {printf "%d", ($1 + $2) / 1024}'; }
printf 'code and data: tetelek.exe %d KiB, bare_window.exe %d KiB\n' \
    "$(image_kib "$tetelek")" "$(image_kib "$bare")"

# Idle with the focus in a box (the caret blinks): CPU of the program, and of
# Wine's server and the X server, which draw for it, over IDLE_SECONDS.
idle_once() {
    local focus server before=() after=()
    start_program "$1"
    focus=$(probe focus)
    [[ $focus =~ class=Edit ]] || fail "no box has the focus in $1: $focus"
    server=$(wineserver_pid) || fail "Wine's server not found"
    sleep 2
    before=("$(ticks "$wine_session_program")" "$(ticks "$server")" "$(ticks "$XSESSION_XVFB")")
    sleep "$IDLE_SECONDS"
    after=("$(ticks "$wine_session_program")" "$(ticks "$server")" "$(ticks "$XSESSION_XVFB")")
    echo $(((after[0] - before[0]) * 1000 / hz)) $(((after[1] - before[1]) * 1000 / hz)) \
        $(((after[2] - before[2]) * 1000 / hz))
    wine_session_close 0
}
: >"$tmp/it"
: >"$tmp/ib"
for ((k = 0; k < IDLE_RUNS; k++)); do
    idle_once "$tetelek" >>"$tmp/it"
    idle_once "$bare" >>"$tmp/ib"
done
printf '\nIdle for %d s with the focus in a box, CPU ms (median of %d runs each)\n' \
    "$IDLE_SECONDS" "$IDLE_RUNS"
printf '%-20s %12s %12s %12s %12s\n' "" "program" "wineserver" "Xvfb" "program %"
for who in it ib; do
    name=$([[ $who == it ]] && echo tetelek.exe || echo "bare Win32 window")
    p=$(cut -d' ' -f1 "$tmp/$who" | median)
    printf '%-20s %12s %12s %12s %12s\n' "$name" "$p" "$(cut -d' ' -f2 "$tmp/$who" | median)" \
        "$(cut -d' ' -f3 "$tmp/$who" | median)" \
        "$(awk -v p="$p" -v s="$IDLE_SECONDS" 'BEGIN {printf "%.2f", p / 10 / s}')"
done
printf '%-20s %12s\n' "ratio" \
    "$(ratio "$(cut -d' ' -f1 "$tmp/it" | median)" "$(cut -d' ' -f1 "$tmp/ib" | median)")"
printf '(clock ticks of %d ms; every run: tetelek.exe %s; bare %s)\n' $((1000 / hz)) \
    "$(cut -d' ' -f1 "$tmp/it" | xargs)" "$(cut -d' ' -f1 "$tmp/ib" | xargs)"

# A paste of SIZE digits into the second box (the searched value's in
# tetelek.exe), from Ctrl+V until the probe sees the caret after the last
# digit, in a fresh start of PROGRAM. Wine's edit control takes long over
# long runs of digits; neither program works around it. Prints a line: the
# milliseconds, or "over LIMIT s".
paste_once() { # name program size
    local name=$1
    shift
    local start length=0 elapsed focus
    head -c "$2" /dev/zero | tr '\0' 7 >"$tmp/digits"
    start_program "$1"
    # A Tab sent while the window is still being activated can be lost:
    # a few tries, each looked at from outside.
    for _ in 1 2 3; do
        focus=$(probe focus)
        [[ $focus =~ index=14\  ]] && break
        xdotool key Tab
        sleep 0.3
    done
    focus=$(probe focus)
    [[ $focus =~ index=14\  ]] || fail "Tab did not reach the second box in $1: $focus"
    wine_session_clipboard "$tmp/digits"
    sleep 0.5
    start=$(now_ms)
    xdotool key ctrl+v
    # The caret's place after the paste: one message, answered only once the
    # control has returned from the paste (the probe gives up on a busy one).
    while :; do
        length=$(probe selection 2>/dev/null | sed -n 's/^selection index=14 .* end=//p') || true
        length=${length:-0}
        elapsed=$(($(now_ms) - start))
        ((length >= $2 || elapsed >= PASTE_LIMIT * 1000)) && break
        sleep 0.1
    done
    if ((length >= $2)); then
        length=$(probe controls | sed -n 's/^control index=14 .* length=\([0-9]*\) .*/\1/p')
        ((length == $2)) || fail "the box of $1 holds ${length:-nothing}, not the $2 pasted digits"
    fi
    if ((length >= $2)); then
        printf '%-20s %10d %d ms\n' "$name" "$2" "$elapsed"
        echo "$(basename "$1") $2 $elapsed" >>"$tmp/pasted"
    else
        printf '%-20s %10d over %d s (%s)\n' "$name" "$2" "$PASTE_LIMIT" \
            "$( ((length > 0)) && echo "the caret at $length" || echo "still busy: the box did not answer")"
    fi
    # Still busy after an unfinished paste, it would not answer WM_CLOSE.
    if ((length >= $2)); then wine_session_close 0; else end_program; fi
}

# The probe's own time to ask a box for its caret, which every paste time
# includes once or twice (a paste ends somewhere in the last reads).
start_program "$bare"
floor=()
: >"$tmp/pasted"
for _ in 1 2 3 4 5; do
    start=$(now_ms)
    probe selection >/dev/null
    floor+=($(($(now_ms) - start)))
done
wine_session_close 0

printf '\nPaste of digits (Ctrl+V) into the second box, until the box holds them all\n'
printf '%-20s %10s %s\n' "" "digits" "time"
for size in $PASTE_SIZES; do
    paste_once tetelek.exe "$tetelek" "$size"
done
for size in $BARE_PASTE_SIZES; do
    paste_once "bare Win32 window" "$bare" "$size"
done
for size in $PASTE_SIZES; do
    t=$(awk -v s="$size" '$1 == "tetelek.exe" && $2 == s {print $3}' "$tmp/pasted")
    b=$(awk -v s="$size" '$1 == "bare_window.exe" && $2 == s {print $3}' "$tmp/pasted")
    if [[ -n $t && -n $b ]]; then printf '%-20s %10d %s\n' ratio "$size" "$(ratio "$t" "$b")"; fi
done
printf '(each includes up to two reads of the caret by the probe, %s ms each, median of 5)\n' \
    "$(printf '%s\n' "${floor[@]}" | median)"

printf '\n'
cat "$tmp/conditions"
echo "  load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
