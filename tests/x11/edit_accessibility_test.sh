#!/usr/bin/env bash
# The edit boxes as a screen reader meets them, over AT-SPI in a real X
# session with the accessibility bus: the box's own event test in process,
# then the program read from outside. Usage:
# edit_accessibility_test.sh PROGRAM WINDOW_TEST WORK_DIR
# (WORK_DIR, in the build folder, takes everything the session writes)
set -uo pipefail
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_DEVICE_PIXEL_RATIO QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME \
    WAYLAND_DISPLAY XDG_SESSION_TYPE AT_SPI_BUS_ADDRESS
PROGRAM=$1
WINDOW_TEST=$2
HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${EDIT_A11Y_SESSION:-} ]]; then
    source "$HERE/../../scripts/private-env.sh"
    private_env "$3" || exit 1
    source "$HERE/../../scripts/xsession.sh"
    trap xsession_stop EXIT
    xsession_start 96 || exit 1
    EDIT_A11Y_SESSION=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
    exit $?
fi

# Inside a private session bus: the accessibility bus, as a desktop starts it.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
program=
trap 'kill $launcher $program 2>/dev/null; wait 2>/dev/null' EXIT
sleep 0.5
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 # as when Orca runs

failures=0
# The edit box's events, and the error box read from outside while the
# test holds it open (with a NUL put into the input through the box's own
# interface, which no outside tool can type).
out=$(QT_QPA_PLATFORM=xcb ERROR_BOX_READER="$HERE/error_box_text.py" \
    "$WINDOW_TEST" --gtest_filter='ScreenReader*' 2>&1)
if [[ $? -ne 0 || $out == *SKIPPED* || $out != *"OK ] ScreenReaderErrorBox."* ]]; then
    echo "$out"
    echo "FAIL the box's events and the error box's text in process"
    failures=$((failures + 1))
else
    echo "ok   the box's events and the error box's text in process"
fi

"$PROGRAM" &
program=$!
/usr/bin/python3 "$HERE/edit_accessibility.py" tetelek || failures=$((failures + 1))
((failures == 0))
