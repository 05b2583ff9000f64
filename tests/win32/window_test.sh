#!/usr/bin/env bash
# tetelek.exe in a real window under Wine, read from outside by the probe:
# the frame, the boxes at their designed places with the sunken edge, focus
# at start, the Tab order through the thirteen boxes with wrap and
# select-all, exit code 0 on close.
#   window_test.sh PROBE.exe TETELEK.exe PREFIX
set -euo pipefail
probe_exe=$1 program=$2 prefix=$3
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

# The boxes in Tab order, as designed at 96 pixels per inch: client x,y,w,h.
boxes=(72,64,65,21 80,16,57,21 232,16,57,21 208,64,57,21 400,16,49,21 440,64,41,21
    208,112,57,21 440,112,41,21 112,160,369,21 112,208,369,21 112,256,369,21
    112,304,369,21 112,352,369,21)

# The client rect of the focused control, from `probe controls focus`.
focused_rect() {
    awk '/^focus / { for (i = 1; i <= NF; i++) if ($i ~ /^index=/) want = substr($i, 7) }
         /^control / { split($2, a, "="); rect[a[2]] = $0 }
         END { if (want in rect) { match(rect[want], / rect=[0-9,]+/);
                                   print substr(rect[want], RSTART + 6, RLENGTH - 6) } }' <<<"$1"
}

wine_session_start 96
wine_session_run "$program"

out=$(probe window controls focus)
expect "$out" '^window .* title=Form1 rect=200,106,530,476 .*show=normal' "frame at 200,106, 530 x 476"
[[ $(grep -c '^control .* class=Edit ' <<<"$out") -eq 13 ]] || { echo "$out" >&2; fail "13 edit boxes"; }
[[ $(grep -c '^control .* class=Static ' <<<"$out") -eq 13 ]] || { echo "$out" >&2; fail "13 labels"; }
for box in "${boxes[@]}"; do
    expect "$out" "^control .* class=Edit rect=$box .*clientedge=1" "a box at $box with the sunken edge"
done
[[ $(focused_rect "$out") == "${boxes[0]}" ]] || { echo "$out" >&2; fail "focus at start in the first box"; }

# Tab through all thirteen and back to the first, each entered box wholly selected.
for ((i = 1; i <= ${#boxes[@]}; i++)); do
    xdotool key Tab
    out=$(probe controls focus selection)
    want=${boxes[i % ${#boxes[@]}]}
    [[ $(focused_rect "$out") == "$want" ]] || { echo "$out" >&2; fail "Tab number $i lands on $want"; }
    index=$(sed -n 's/^focus .*index=\([0-9]*\) .*/\1/p' <<<"$out")
    length=$(sed -n "s/^control index=$index .* length=\\([0-9]*\\) .*/\\1/p" <<<"$out")
    expect "$out" "^selection index=$index start=0 end=$length\$" "Tab number $i selects the whole box"
done

wine_session_close 0
wine_session_stop
echo "ok"
