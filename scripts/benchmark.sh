#!/usr/bin/env bash
# Start-up, memory, idle system calls and command timings of tetelek beside
# a bare Qt window with the same widgets and menu. Prints figures; judges
# nothing. Runs on a private X server with a window manager; then the
# Windows build under Wine (scripts/benchmark-windows.sh) unless WINDOWS=0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
setup_install "${RUN_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release
source "$ROOT/scripts/xsession.sh"
RUNS=${RUNS:-10}
BENCH=$BUILD_DIR/bench

xsession_start 96
trap xsession_stop EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Wall time from exec, CPU (user + system) and peak memory at the first
# painted frame, as the program reports them; it quits right after.
startup_once() { # program, output file
    local start
    start=$(date +%s%N)
    "$1" 2>&1 | awk -v start="$start" \
        '/^first-frame / {printf "%.2f %.2f %d\n", ($2 - start) / 1e6, $3 / 1e3, $4}' >>"$2"
}
tmp=$(mktemp -d)
trap 'xsession_stop; rm -rf "$tmp"' EXIT
: >"$tmp/t"
: >"$tmp/b"
# Interleaved, so that any drift of the machine hits both alike.
for ((k = 0; k < RUNS; k++)); do
    startup_once "$BENCH/tetelek_first_frame" "$tmp/t"
    startup_once "$BENCH/bare_window_first_frame" "$tmp/b"
    startup_once "$BENCH/bare_window_first_frame" "$tmp/b"
    startup_once "$BENCH/tetelek_first_frame" "$tmp/t"
done

printf '\nStart-up to first painted frame, median of %d runs each\n' $((2 * RUNS))
printf '%-22s %10s %10s %10s\n' "" "wall ms" "CPU ms" "peak KiB"
for who in t b; do
    name=$([[ $who == t ]] && echo tetelek || echo "bare Qt window")
    printf '%-22s %10s %10s %10s\n' "$name" \
        "$(cut -d' ' -f1 "$tmp/$who" | median)" "$(cut -d' ' -f2 "$tmp/$who" | median)" \
        "$(cut -d' ' -f3 "$tmp/$who" | median)"
done
for col in 1 2 3; do
    t=$(cut -d' ' -f$col "$tmp/t" | median)
    b=$(cut -d' ' -f$col "$tmp/b" | median)
    ratio[$col]=$(awk -v t="$t" -v b="$b" 'BEGIN {printf "%.3f", (b > 0 ? t / b : 0)}')
done
printf '%-22s %10s %10s %10s\n' "ratio" "${ratio[1]}" "${ratio[2]}" "${ratio[3]}"

# Instructions to the first frame: repeatable where CPU time is noisy.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" "$1" >/dev/null 2>&1
    awk '/^summary:/ {print $2}' "$tmp/cg"
}
ti=$(instructions "$BENCH/tetelek_first_frame")
bi=$(instructions "$BENCH/bare_window_first_frame")
printf '\nInstructions to first frame (callgrind): tetelek %s, bare %s, ratio %s\n' "$ti" "$bi" \
    "$(awk -v t="$ti" -v b="$bi" 'BEGIN {printf "%.3f", t / b}')"

# System calls while idle for ten seconds, as counted by strace; its own
# attaching shows as one restart_syscall per thread, which is left out.
syscalls() { # pid
    timeout -s INT 10 strace -f -c -p "$1" -o "$tmp/strace" 2>/dev/null || true
    awk '$NF == "restart_syscall" {restart = $4} $NF == "total" {total = $4}
         END {print total - restart}' "$tmp/strace"
}
"$BUILD_DIR/app/tetelek" 2>/dev/null &
program=$!
window=$(xsession_wait_window Form1)
sleep 1
active=$(syscalls "$program")
xmessage -geometry +700+600 "another window" &
other=$!
sleep 1
behind=$(syscalls "$program")
kill "$other"
sleep 1
xdotool windowminimize "$window"
sleep 2 # let the window manager's notifications settle
minimised=$(syscalls "$program")
kill -TERM "$program"
wait "$program" || true
printf '\nSystem calls in 10 s idle: active (caret blinking) %s, behind another window %s, minimised %s\n' \
    "$active" "$behind" "$minimised"

# The error box in the real window: from the key that chooses the command to
# the box being mapped, input pasted beforehand.
"$BUILD_DIR/app/tetelek" 2>/dev/null &
program=$!
xsession_wait_window Form1 >/dev/null
sleep 0.5
xdotool key Tab
printf '\n%-28s %12s\n' "error box (X11), input size" "ms to map"
for size in 1024 65536 1048576; do
    head -c "$size" /dev/zero | tr '\0' '1' | xclip -i -selection clipboard 2>/dev/null
    xdotool key ctrl+a ctrl+v
    sleep 1
    xdotool key alt+e
    sleep 0.5
    start=$(date +%s%N)
    xdotool key e
    until xdotool search --onlyvisible --name '^tetelek$' >/dev/null 2>&1; do :; done
    printf '%-28s %12d\n' "$size" $((($(date +%s%N) - start) / 1000000))
    sleep 0.3
    xdotool key Return
    sleep 0.5
done
kill -TERM "$program"
wait "$program" || true

# A pasted 1 MiB and 10 MiB in the input box, the focus left there: idle CPU
# over ten seconds (the caret blinks), peak memory, the counting command's
# answer (its error box) and the end on SIGTERM.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
printf '\n%-10s %14s %14s %16s %14s\n' "pasted" "idle CPU %" "peak KiB" "command ms" "exit ms"
for mib in 1 10; do
    "$BUILD_DIR/app/tetelek" 2>/dev/null &
    program=$!
    xsession_wait_window Form1 >/dev/null
    sleep 0.5
    head -c $((mib << 20)) /dev/zero | tr '\0' '7' | xclip -i -selection clipboard 2>/dev/null
    xdotool key Tab ctrl+v
    sleep 3
    before=$(cpu_ticks "$program")
    sleep 10
    idle=$(awk -v t=$(($(cpu_ticks "$program") - before)) -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.2f", 100 * t / hz / 10}')
    xdotool key alt+e
    sleep 0.3
    start=$(date +%s%N)
    xdotool key s
    until xdotool search --onlyvisible --name '^tetelek$' >/dev/null 2>&1; do :; done
    answer=$((($(date +%s%N) - start) / 1000000))
    xdotool key Return
    sleep 0.5
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$program/status")
    start=$(date +%s%N)
    kill -TERM "$program"
    wait "$program" || true
    printf '%-10s %14s %14s %16s %14s\n' "$mib MiB" "$idle" "$peak" "$answer" \
        "$((($(date +%s%N) - start) / 1000000))"
done

# Memory over long use in the real session: mixed commands, one in three
# failing with an error box.
"$BUILD_DIR/app/tetelek" 2>/dev/null &
program=$!
xsession_wait_window Form1 >/dev/null
sleep 0.5
xdotool key Tab
xdotool type 3x
printf '\n%-28s %12s\n' "commands (error boxes)" "resident KiB"
for round in $(seq 8); do
    for _ in $(seq 100); do
        xdotool key --delay 5 alt+e o alt+e m alt+e s
        sleep 0.03
        xdotool key --delay 5 Return
    done
    printf '%-28s %12s\n' "$((round * 300)) ($((round * 100)))" \
        "$(awk '/VmRSS/ {print $2}' "/proc/$program/status")"
done
kill -TERM "$program"
wait "$program" || true

printf '\nIn-process timings (offscreen), median of 5 runs\n'
QT_QPA_PLATFORM=offscreen "$BENCH/command_bench" 2>/dev/null

# Fitting a long error message for its box: the peak memory it adds over
# the message, a process for each size.
printf '\nShortening a long error message\n'
for mib in 1 10; do
    "$BENCH/texts_bench" "$mib"
done

# The edit box beside Qt's line edit over a pasted long text, offscreen:
# paste, End, a key typed at the start and Backspace at the end, each with
# its repaint (median of 5 for the box, one run for the slow line edit), and
# the memory the box holds afterwards.
printf '\n%-8s %-10s %10s %10s %12s %14s %12s\n' "text" "box" "paste ms" "End ms" \
    "type ms" "Backspace ms" "held KiB"
for mib in 1 10; do
    for kind in native qt; do
        read -r _ _ paste end type back held _ < <(QT_QPA_PLATFORM=offscreen \
            "$BENCH/edit_bench" "$kind" "$mib" 2>/dev/null)
        printf '%-8s %-10s %10s %10s %12s %14s %12s\n' "$mib MiB" \
            "$([[ $kind == native ]] && echo TEdit || echo QLineEdit)" "$paste" "$end" "$type" \
            "$back" "$held"
    done
done

# The Windows build under Wine: a script of its own, for its own X session
# with Wine's settings, the Windows build folder and its Wine prefix, and to
# be run alone as well. WINDOWS=0 leaves it out.
if [[ ${WINDOWS:-1} != 0 ]]; then
    xsession_stop
    trap 'rm -rf "$tmp"' EXIT
    "$ROOT/scripts/benchmark-windows.sh"
fi
