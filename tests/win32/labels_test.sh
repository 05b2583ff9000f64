#!/usr/bin/env bash
# Captions wider than their gaps under Wine: at 120 pixels per inch in a
# Hungarian locale, Wine's Central European MS Sans Serif draws the text
# 16 pixels high, and "keresett elem" and "hanyadik ez az elem a sorozatban"
# reach into their boxes. Every box stands above the labels: its sunken edge
# and its inside are drawn as those of a box no caption reaches, at start and
# after the labels alone have repainted, while every box keeps its own
# label's accessible name.
#   labels_test.sh PROBE.exe TETELEK.exe PREFIX SCREENSHOTS
set -euo pipefail
probe_exe=$1 program=$2 prefix=$3 shots=$4
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../design.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" "$probe_exe" "$prefix" labels_test
work=${prefix%/}.aside/labels_test
rm -rf "$work"
mkdir -p "$work" "$shots"

on_failure() {
    [[ -n ${DISPLAY:-} ]] && import -window root "$shots/labels-failure.png" 2>/dev/null
}

# Wine takes its locale, and with it the ANSI code page that picks the face's
# file, from the Unix locale: a Hungarian one of our own, made from the
# system's definitions into a folder of the test's, whatever the machine has
# generated.
[[ -f /usr/share/i18n/locales/hu_HU ]] || fail "no locale definitions: install the package locales"
mkdir -p "$work/locale"
localedef -i hu_HU -f UTF-8 "$work/locale/hu_HU.UTF-8" >>"$wine_session_log" 2>&1 ||
    fail "localedef hu_HU.UTF-8 (see $wine_session_log)"
export LOCPATH=$work/locale LC_ALL=hu_HU.UTF-8

# The captions of Label1 ... Label13, the names of the boxes in tab order;
# the probe lists each box just after the label that names it.
captions=("${design_captions[@]}")
box() { echo $((2 * $1 - 1)); }
label() { echo $((2 * $1 - 2)); }

# Maximised, so that every box is in view without scrolling.
wine_session_start 120
wine_session_run start /max /unix "$program"
for _ in $(seq 50); do
    probe focus | grep -q '^focus .*class=Edit .*foreground=1' && break
    sleep 0.2
done
controls=$(probe controls)
IFS=, read -r client_x client_y _ < <(probe window | sed -n 's/.* client=\([0-9,]*\) .*/\1/p')

# "left top width height" of the control at probe index $1, on the screen.
screen_rect() {
    local left top width height
    IFS=, read -r left top width height < <(sed -n "s/^control index=$1 .* rect=\([-0-9,]*\) .*/\1/p" <<<"$controls")
    echo $((client_x + left)) $((client_y + top)) "$width" "$height"
}

# The Central European face, or the test proves nothing: 16-pixel text, and
# the two captions reaching into their boxes.
read -r _ _ _ box_height < <(screen_rect "$(box 1)")
((box_height == 24)) || fail "box height $box_height at 120 ppi in hu_HU, not 24 (16-pixel text)"
declare -A overlap
for k in 2 6; do
    read -r label_x _ label_width _ < <(screen_rect "$(label $k)")
    read -r box_x _ _ _ < <(screen_rect "$(box $k)")
    overlap[$k]=$((label_x + label_width - box_x))
    ((overlap[$k] > 0)) || fail "\"${captions[k - 1]}\" ends ${overlap[$k]} pixels into its box: not the Central European face"
done

# Every box and every label named by its own caption.
names=$(probe names)
for k in $(seq 13); do
    name=${captions[k - 1]}
    [[ $name == *' '* ]] && name="\"$name\""
    grep -qxF "name index=$(box "$k") class=Edit name=$name" <<<"$names" ||
        { printf '%s\n' "$names" >&2; fail "box $k is not named ${captions[k - 1]}"; }
    grep -qxF "name index=$(label "$k") class=Static name=$name" <<<"$names" ||
        { printf '%s\n' "$names" >&2; fail "label $k is not named ${captions[k - 1]}"; }
done

# The left part of box $2 (its edge and the inside the captions reach, 8
# pixels wide, its whole height) in the screenshot $1, as PNG $3.
box_strip() {
    local x y width height
    read -r x y width height < <(screen_rect "$(box "$2")")
    convert "$1" -crop "8x${height}+${x}+${y}" +repage "$3"
}

# Every box but the first (its caret blinks) drawn as box 3, whose caption
# ends short of it; each label that reaches into its box still shows.
boxes_intact() {
    local when=$1 shot=$shots/labels-$1.png k x y width height
    sleep 0.5 # Wine puts what was painted on the screen a moment later
    import -window root "$shot"
    box_strip "$shot" 3 "$work/reference.png"
    for k in $(seq 2 13); do
        box_strip "$shot" "$k" "$work/box-$k.png"
        compare -metric AE "$work/box-$k.png" "$work/reference.png" null: 2>/dev/null ||
            fail "$when: box $k's edge or inside is drawn over (see $shot)"
    done
    for k in 2 6; do
        read -r x y width height < <(screen_rect "$(label $k)")
        [[ $(convert "$shot" -crop "$((width - overlap[$k]))x${height}+${x}+${y}" -colorspace gray \
            -format '%[fx:minima < 0.25]' info:) == 1 ]] || fail "$when: label $k is not drawn"
    done
}
boxes_intact start
probe repaint-labels >/dev/null || fail "the labels cannot be repainted"
boxes_intact repainted
[[ $(probe names) == "$names" ]] || fail "the accessible names changed after a repaint"

wine_session_close
wine_session_stop
echo "ok: \"${captions[1]}\" ${overlap[2]} and \"${captions[5]}\" ${overlap[6]} pixels into their boxes at 120 ppi in hu_HU: every box's edge intact, every name its own label's"
