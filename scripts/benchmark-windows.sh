#!/usr/bin/env bash
# The Windows build under Wine: start-up to the mapped window, resident
# memory and idle CPU of tetelek.exe beside a bare Win32 window with the same
# 13 labels, 13 boxes and menu, and the time a paste of digits takes in a box.
# Prints figures; judges nothing. Needs `cmake --build --preset windows`.
#   scripts/benchmark-windows.sh [BUILD_FOLDER]   (RUNS=5, PASTE_LIMIT=300 s)
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$ROOT/build-windows}
RUNS=${RUNS:-5}
PASTE_LIMIT=${PASTE_LIMIT:-300}
tetelek=$build/app/windows/tetelek.exe
bare=$build/bench/win32/bare_window.exe
probe_exe=$build/tests/win32/probe.exe
prefix=$build/wineprefix
for f in "$tetelek" "$bare" "$probe_exe"; do
    [[ -f $f ]] || { echo "missing $f: build the windows preset first" >&2; exit 2; }
done
source "$ROOT/tests/win32/session.sh"
tmp=$(mktemp -d)
trap 'wine_session_cleanup; rm -rf "$tmp"' EXIT
wine_session_start 96

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

visible_form() { xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1; }

# Milliseconds from the start of `wine PROGRAM` to its mapped window, then
# its resident KiB and the CPU milliseconds it spends in 3 s of idling.
measure_once() {
    local start window pid ticks_before ticks_after rss
    start=$(now_ms)
    wine "$1" </dev/null >/dev/null 2>&1 &
    wine_session_program=$!
    for _ in $(seq 1500); do
        window=$(visible_form) && [[ -n $window ]] && break
        sleep 0.01
    done
    [[ -n $window ]] || fail "no window from $1"
    local startup=$(($(now_ms) - start))
    pid=$(xdotool getwindowpid "$window")
    sleep 1 # settled
    ticks_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 3
    ticks_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    echo "$startup $rss $(((ticks_after - ticks_before) * 1000 / $(getconf CLK_TCK)))"
    wine_session_close 0
}

: >"$tmp/t"
: >"$tmp/b"
# Interleaved, so that any drift of the machine hits both alike; the first
# start of each warms Wine's caches and is not counted.
measure_once "$tetelek" >/dev/null
measure_once "$bare" >/dev/null
for ((k = 0; k < RUNS; k++)); do
    measure_once "$tetelek" >>"$tmp/t"
    measure_once "$bare" >>"$tmp/b"
done

printf '\nUnder Wine, median of %d runs each\n' "$RUNS"
printf '%-22s %16s %12s %18s\n' "" "start-up ms" "RSS KiB" "idle CPU ms / 3 s"
for who in t b; do
    name=$([[ $who == t ]] && echo tetelek.exe || echo "bare Win32 window")
    printf '%-22s %16s %12s %18s\n' "$name" "$(cut -d' ' -f1 "$tmp/$who" | median)" \
        "$(cut -d' ' -f2 "$tmp/$who" | median)" "$(cut -d' ' -f3 "$tmp/$who" | median)"
done
for col in 1 2; do
    t=$(cut -d' ' -f$col "$tmp/t" | median)
    b=$(cut -d' ' -f$col "$tmp/b" | median)
    ratio[$col]=$(awk -v t="$t" -v b="$b" 'BEGIN {printf "%.3f", (b > 0 ? t / b : 0)}')
done
printf '%-22s %16s %12s\n' "ratio" "${ratio[1]}" "${ratio[2]}"
printf 'tetelek.exe: %d bytes; imports %s\n' "$(stat -c %s "$tetelek")" \
    "$(x86_64-w64-mingw32-objdump -p "$tetelek" | awk '/DLL Name/ {printf "%s ", $3}')"

# A paste of N digits into the other-sequence box, timed until the box holds
# them all. Wine's edit control slows down on long runs of digits; the
# program does not work around it.
printf '\nPaste of digits into a box (Ctrl+V), under Wine\n'
wine_session_run "$tetelek"
for _ in $(seq 9); do xdotool key Tab; done # Edit10, the other sequence
for size in 16384 65536 131072 1048576; do
    head -c "$size" /dev/zero | tr '\0' 7 >"$tmp/digits"
    wine_session_clipboard "$tmp/digits"
    xdotool key Tab shift+Tab # the whole text selected: the paste replaces it
    start=$(now_ms)
    xdotool key ctrl+v
    length=0
    while ((length != size && $(now_ms) - start < PASTE_LIMIT * 1000)); do
        sleep 0.2
        length=$(probe --timeout 60 controls | sed -n 's/^control index=22 .* length=\([0-9]*\) .*/\1/p')
        length=${length:-0}
    done
    if ((length == size)); then
        printf '%9d digits: %8d ms\n' "$size" $(($(now_ms) - start))
    else
        printf '%9d digits: over %d s (the box held %d)\n' "$size" "$PASTE_LIMIT" "$length"
        break
    fi
done
wine_session_stop
