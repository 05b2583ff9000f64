#!/usr/bin/env bash
# What a desktop gives every Qt program, the program takes too: measured
# against a plain Qt program in the same session. Usage:
# desktop_test.sh PROGRAM PLAIN_QT SCREENSHOT_DIR WORK_DIR
# (WORK_DIR, in the build folder, takes everything the session writes)
set -uo pipefail
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_DEVICE_PIXEL_RATIO QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME \
    WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_SESSION_VERSION KDE_FULL_SESSION \
    DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID
PROGRAM=$1
PLAIN=$2
SHOTS=$3
mkdir -p "$SHOTS"
HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${DESKTOP_TEST_SESSION:-} ]]; then
    source "$HERE/../../scripts/private-env.sh"
    private_env "$4" || exit 1
    source "$HERE/../../scripts/xsession.sh"
    trap xsession_stop EXIT
    xsession_start 96 || exit 1
    # A desktop's session bus: Qt's KDE theme asks it for setting changes.
    DESKTOP_TEST_SESSION=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
    exit $?
fi

source "$HERE/../../scripts/xsession.sh"
source "$HERE/../check.sh"
started=()
trap 'kill "${started[@]}" 2>/dev/null; wait "${started[@]}" 2>/dev/null' EXIT
# Ends what launch started.
stop_all() {
    kill "${started[@]}" 2>/dev/null
    wait "${started[@]}" 2>/dev/null
    started=()
}
# Runs $3... in the background, its standard output and error into files
# $TMPDIR/$2.out and .err; sets $window to its window titled $1, or fails
# the test.
launch() {
    local title=$1 name=$2
    shift 2
    "$@" >"$TMPDIR/$name.out" 2>"$TMPDIR/$name.err" &
    started+=($!)
    window=$(xsession_wait_window "$title") || fail "$* opened no window titled $title"
}
pixel() { convert "$1" -format "#%[hex:p{$2,$3}]" info: | tr A-F a-f; }
# The colour most pixels of region WxH+X+Y of image $1 have.
commonest() {
    convert "$1" -crop "$2" +repage -format %c histogram:info: |
        sort -rn | head -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | tr A-F a-f
}

# ---- KDE's colour scheme: a dark one, read by Qt's own KDE theme ----
cat >"$XDG_CONFIG_HOME/kdeglobals" <<'SCHEME'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252

[General]
ColorScheme=BreezeDark
SCHEME
kde=(env XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true)
declare -A plain
launch plain kde-plain "${kde[@]}" "$PLAIN" palette
while read -r role colour; do plain[$role]=$colour; done <"$TMPDIR/kde-plain.out"
import -window "$window" "$SHOTS/kde-plain.png"
# The session is KDE's as Qt sees it: the plain window is dark.
check "KDE: a plain Qt window takes the scheme's window colour" \
    "$(pixel "$SHOTS/kde-plain.png" 4 4)" "${plain[Window]:-none}"
check "and it is the scheme's" "${plain[Window]:-none}" "#2a2e32"

launch Form1 kde "${kde[@]}" "$PROGRAM"
sleep 0.5
xdotool type --delay 30 12
sleep 0.3
xdotool key Tab shift+Tab # the box's text selected
sleep 0.3
shot=$SHOTS/kde-window.png
import -window "$window" "$shot"
# The sum box's top left corner, below the menu bar.
read -r bx by < <(convert "$shot" -crop 140x140+0+0 +repage txt:- |
    awk -v dark="${plain[Dark]}" 'tolower($3) == dark {split($1, p, "[,:]"); if (p[1] == 72) {print p[1], p[2]; exit}}')
check "KDE: the sum box stands where it is designed, below the menu bar" "${bx:-none},${by:+y}" "72,y"
by=${by:-0}
check "the form's face is the scheme's button colour" "$(pixel "$shot" 505 $((by + 100)))" "${plain[Button]}"
check "a box's face is the scheme's view colour" "$(pixel "$shot" 125 $((by + 10)))" "${plain[Base]}"
check "as a plain line edit's" "$(commonest "$SHOTS/kde-plain.png" 200x10+50+55)" "${plain[Base]}"
check "its outer sunken edge, dark" "$(pixel "$shot" 72 $((by + 10)))" "${plain[Dark]}"
check "and light" "$(pixel "$shot" 136 $((by + 10)))" "${plain[Light]}"
check "its inner edge, shadow" "$(pixel "$shot" 73 $((by + 10)))" "${plain[Shadow]}"
check "and midlight" "$(pixel "$shot" 135 $((by + 10)))" "${plain[Midlight]}"
check "the selected text's ground is the scheme's selection colour" \
    "$(commonest "$shot" 14x13+74+$((by + 4)))" "${plain[Highlight]}"
check "the menu bar is in the scheme's colours" "$(pixel "$shot" 300 4)" "${plain[Button]}|${plain[Window]}"
check "KDE: nothing on standard error" "$(cat "$TMPDIR/kde.err")" ""
stop_all

# ---- The error box at the desktop's scale, against a plain Qt box ----
# The width of the box's icon: its red pixels' extent.
icon_width() {
    convert "$1" -crop 140x140+0+0 +repage txt:- |
        awk -F'[,: ()]+' 'NR > 1 && $3 > 180 && $4 < 90 && $5 < 90 {
            if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
            END {print (min == "" ? 0 : max - min + 1)}'
}
size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {print w "x" $2}'; }
# "yes" when size $1 (WxH) is within 6 per cent of size $2.
near() {
    awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, "x"); split(b, y, "x")
        ok = y[1] > 0 && y[2] > 0 && (x[1] - y[1])^2 <= (0.06 * y[1])^2 && (x[2] - y[2])^2 <= (0.06 * y[2])^2
        print ok ? "yes" : "no: " a " against " b}'
}
declare -A box icon
# Session: "scale:DPI" with the variable that gives the scale.
for session in QT_SCALE_FACTOR=1:96 QT_SCALE_FACTOR=2:96 QT_SCREEN_SCALE_FACTORS=2:96 QT_SCALE_FACTOR=1:192; do
    setting=${session%:*} dpi=${session#*:}
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    launch plain "plain-box" env "$setting" "$PLAIN" box
    box[plain]=$(size_of "$window")
    import -window "$window" "$SHOTS/error-box-plain-$setting-$dpi.png"
    icon[plain]=$(icon_width "$SHOTS/error-box-plain-$setting-$dpi.png")
    stop_all
    launch Form1 scaled env "$setting" "$PROGRAM"
    xdotool key Tab
    xdotool type --delay 30 x
    xdotool key alt+e e
    window=$(xsession_wait_window tetelek) || fail "no error box at $setting, $dpi ppi"
    sleep 0.3
    box[ours]=$(size_of "$window")
    import -window "$window" "$SHOTS/error-box-$setting-$dpi.png"
    icon[ours]=$(icon_width "$SHOTS/error-box-$setting-$dpi.png")
    stop_all
    echo "     $setting at $dpi ppi: the box ${box[ours]}, its icon ${icon[ours]} wide; a plain box ${box[plain]}, ${icon[plain]}"
    check "$setting at $dpi ppi: the box as large as a plain Qt box" "$(near "${box[ours]}" "${box[plain]}")" yes
    check "$setting at $dpi ppi: its icon as wide" "$(near "${icon[ours]}x1" "${icon[plain]}x1")" yes
    [[ $session == QT_SCALE_FACTOR=1:96 ]] && unscaled=${box[ours]}
done
check "unscaled, the box keeps its size" "$unscaled" "255x84"
echo "Xft.dpi: 96" | xrdb -nocpp -merge
checks_done
