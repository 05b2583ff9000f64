#!/usr/bin/env bash
# Builds the Debian package, checks what it holds, and starts the program
# from its contents on a private X server. Usage: package_test.sh BUILD_DIR
set -uo pipefail
BUILD=$1
source "$(dirname "$0")/../scripts/xsession.sh"

failures=0
check() {
    if [[ $2 =~ ^($3)$ ]]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; failures=$((failures + 1)); fi
}

cd "$BUILD" || exit 1
rm -f tetelek_*.deb
cpack -G DEB >/dev/null || { echo "FAIL cpack"; exit 1; }
deb=$(ls tetelek_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tetelek ./usr/share/applications/tetelek.desktop \
            ./usr/share/icons/hicolor/32x32/apps/tetelek.xpm ./usr/share/pixmaps/tetelek.xpm; do
    check "package holds $path" "$(grep -cx "$path" <<<"$contents")" "1"
done
depends=$(dpkg-deb -f "$deb" Depends)
check "depends on the window font" "$depends" ".*fonts-lato.*"
check "depends on Qt Widgets" "$depends" ".*libqt6widgets6.*"
check "section" "$(dpkg-deb -f "$deb" Section)" "education"

root=$(mktemp -d)
trap 'xsession_stop; rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
check "desktop entry is valid" "$(desktop-file-validate "$root/usr/share/applications/tetelek.desktop" 2>&1)" ""
check "desktop entry names the program" "$(grep -E '^(Exec|Icon|Categories)=' "$root/usr/share/applications/tetelek.desktop" | tr '\n' ' ')" "Exec=tetelek Icon=tetelek Categories=Education;ComputerScience;Qt; "
check "packaged program is stripped" "$(file -b "$root/usr/bin/tetelek" | grep -c 'not stripped')" "0"

xsession_start 96
"$root/usr/bin/tetelek" 2>/dev/null &
program=$!
window=$(xsession_wait_window Form1)
check "packaged program opens its window" "${window:+yes}" "yes"
kill -TERM "$program"
wait "$program"
check "and ends cleanly" "$?" "0"

exit $((failures > 0))
